#include "art/title_art.h"

namespace art {

ui::Picture programIcon(int size) { return ui::Picture(size, size); }

}  // namespace art
