#include "art/title_art.h"

namespace art {

ui::Picture formula() { return ui::Picture(1, 1); }

}  // namespace art
