#include "platform/ui/UiImage.h"

#include "platform/scene/TypeBuilder.h"

namespace platform {

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  t.Base<UiGraphic>();
  t.Field("sprite", &UiImage::sprite).Field("cornerRadius", &UiImage::cornerRadius);
}

}  // namespace platform
