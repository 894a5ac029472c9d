/*
 * Describes an image's fields on top of those of its base graphic, and reports a negative corner
 * radius in designer data, which the setter would have clamped to 0.
 */
#include "platform/ui/UiImage.h"

#include "platform/assets/ValidationReport.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  t.Base<UiGraphic>();
  t.Field("sprite", &UiImage::sprite).Field("cornerRadius", &UiImage::cornerRadius);
  t.Validate(&UiImage::ValidateFields);
}

void UiImage::ValidateFields(ValidationReport& r) const {
  if (cornerRadius < 0) r.Error("cornerRadius", "must be at least 0, is " + ValueText(cornerRadius));
}

}  // namespace platform
