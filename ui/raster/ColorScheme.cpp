/*
 * Builds a scheme that keeps the declared colour defaults, or, for monochrome, uses black on grey
 * menus, white on black highlights, and white elsewhere.
 */
#include "ui/raster/ColorScheme.h"

namespace tavrel {

ColorScheme ColorScheme::forScheme(bool monochrome) {
    ColorScheme scheme;  // the colour scheme
    if (!monochrome) return scheme;
    scheme.MENU_TEXT_COLOR = 0;
    scheme.MENU_COLOR = 7;
    scheme.HIGHLIGHT_TEXT_COLOR = 15;
    scheme.HIGHLIGHT_COLOR = 0;
    scheme.displayColors.fill(15);
    scheme.variableColors.fill(15);
    return scheme;
}

}  // namespace tavrel
