#include "art/title_art.h"

namespace art {

ui::Picture illustration() { return ui::Picture(1, 1); }

}  // namespace art
