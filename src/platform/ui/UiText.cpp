/*
 * Keeps a text's content and settings and turns them into glyph boxes through one layout shared by
 * all texts. Setters compare first, then mark the text dirty and queue it with the current event
 * system; Rebuild does the layout, resets the per-character values and raises GeometryRebuilt. A
 * disabled text is only marked, and joins the queue in OnEnable. An epoch counter tells a text
 * that the shared layout was replaced since its last rebuild.
 */
#include "platform/ui/UiText.h"

#include <cstring>

#include "platform/assets/ValidationReport.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/FixedAdvanceTextLayout.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/TextLayoutSettings.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Not owned; null selects the fixed-advance layout.
const UiTextLayout* gLayout = nullptr;
// Bumped whenever the layout is replaced: texts laid out under an older one are rebuilt.
std::uint64_t gLayoutEpoch = 1;

const FixedAdvanceTextLayout& Fixed() {
  static const FixedAdvanceTextLayout layout;
  return layout;
}

}  // namespace

void UiText::Describe(TypeBuilder<UiText>& t) {
  t.Base<UiGraphic>();
  t.Field("text", &UiText::text)
      .Field("font", &UiText::font)
      .Field("fontSize", &UiText::fontSize)
      .Field("lineSpacing", &UiText::lineSpacing)
      .Field("alignment", &UiText::alignment);
  t.Validate(&UiText::ValidateFields);
}

void UiText::ValidateFields(ValidationReport& r) const {
  if (fontSize <= 0) r.Error("fontSize", "must be above 0, is " + ValueText(fontSize));
  if (lineSpacing <= 0) r.Warning("lineSpacing", "is " + ValueText(lineSpacing) + ": lines fall on each other");
}

const UiTextLayout& UiText::Layout() { return gLayout ? *gLayout : Fixed(); }

void UiText::SetLayout(const UiTextLayout* layout) {
  gLayout = layout;
  // Covers texts the event system does not reach: each compares its own epoch with this one when
  // it is next enabled.
  ++gLayoutEpoch;
  if (UiEventSystem* es = UiEventSystem::Current()) es->MarkAllTextsDirty();
}

void UiText::SetText(const char* chars, std::size_t count) {
  // The count is tested before memcmp, so empty content never reads chars, which may then be null.
  if (count == text.size() && (count == 0 || std::memcmp(chars, text.data(), count) == 0)) return;
  // assign keeps the buffer when it is big enough: a text that has shown its longest content
  // never allocates again.
  if (count == 0) {
    text.clear();
  } else {
    text.assign(chars, count);
  }
  MarkDirty();
}

void UiText::SetText(const TextBuilder& builder) { SetText(builder.Data(), builder.Size()); }

void UiText::SetFontSize(float size) {
  if (size == fontSize) return;
  fontSize = size;
  MarkDirty();
}

void UiText::SetAlignment(TextAlignment a) {
  if (a == alignment) return;
  alignment = a;
  MarkDirty();
}

void UiText::SetLineSpacing(float s) {
  if (s == lineSpacing) return;
  lineSpacing = s;
  MarkDirty();
}

void UiText::MarkLayoutDirty() { MarkDirty(); }

void UiText::MarkDirty() {
  dirty_ = true;
  // A text already in a queue is not added twice, so several changes before the rebuild cost one
  // layout.
  if (queue_ || !IsActiveAndEnabled()) return;  // enabling queues it
  if (UiEventSystem* es = UiEventSystem::Current()) es->QueueRebuild(*this);
}

void UiText::SetCharacterOffset(int i, const Vec3& v) {
  // Writes the value without marking the text dirty, as a rebuild would reset it at once.
  if (InRange(i)) offsets_[static_cast<std::size_t>(i)] = v;
}

void UiText::SetCharacterRotation(int i, const Vec3& v) {
  if (InRange(i)) rotations_[static_cast<std::size_t>(i)] = v;
}

void UiText::SetCharacterScale(int i, const Vec3& v) {
  if (InRange(i)) scales_[static_cast<std::size_t>(i)] = v;
}

void UiText::Rebuild() {
  TextLayoutSettings s;
  if (const UiRect* r = Rect()) {
    s.rectMin = r->LocalMin();
    s.rectMax = r->LocalMax();
  }
  s.font = font;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  Layout().Layout(text, s, glyphs_);
  const std::size_t n = glyphs_.size();
  // The three arrays always get the glyph count as their size; InRange checks offsets_ alone and
  // relies on that.
  offsets_.assign(n, Vec3(0, 0, 0));
  rotations_.assign(n, Vec3(0, 0, 0));
  scales_.assign(n, Vec3(1, 1, 1));
  // Cleared before the event is raised, so a handler that changes the text marks it dirty again
  // and that change is not lost.
  dirty_ = false;
  layoutEpoch_ = gLayoutEpoch;
  GeometryRebuilt.Raise(static_cast<int>(n));
}

void UiText::OnCreate() {
  UiGraphic::OnCreate();
  // Only a starting capacity; longer texts still grow the buffers.
  constexpr std::size_t kUsual = 32;
  glyphs_.reserve(kUsual);
  offsets_.reserve(kUsual);
  rotations_.reserve(kUsual);
  scales_.reserve(kUsual);
}

void UiText::OnEnable() {
  // The text's epoch starts at 0 and the global one at 1, so a text never laid out also counts as
  // outdated.
  if (layoutEpoch_ != gLayoutEpoch) dirty_ = true;
  if (dirty_ && !queue_) {
    if (UiEventSystem* es = UiEventSystem::Current()) es->QueueRebuild(*this);
  }
}

void UiText::OnDisable() {
  // The dirty flag is not cleared here, so a pending change is queued again on enabling.
  if (queue_) queue_->DequeueRebuild(*this);
}

}  // namespace platform
