/*
 * Calls StaticType on UiElement and eight further UI classes, so that one call covers them all;
 * UiElement comes ahead of Text, which derives from it.
 */
#include "engine/ui/UiModule.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    UiElement::StaticType();
    Canvas::StaticType();
    RectTransform::StaticType();
    Image::StaticType();
    Text::StaticType();
    Button::StaticType();
    Slider::StaticType();
    InputField::StaticType();
    PointerArea::StaticType();
}

} // namespace engine
