#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UiGlyph.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

class TextBuilder;
class UiEventSystem;
class ValidationReport;
class UiTextLayout;

// An interface text. Its content is copied from the caller's characters into a buffer the text
// owns (no string is built per change). When the content or layout changes, the glyph layout is
// rebuilt at the next late step (once however many changes came in between), then
// GeometryRebuilt is raised with the number of characters. Each character has an offset, a
// rotation (Euler degrees) and a scale that text animators write; a rebuild resets them.
class UiText : public UiGraphic {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiText>& t);

  // Replaces the content with `count` characters (UTF-8) from `chars`; the same content again
  // changes nothing.
  void SetText(const char* chars, std::size_t count);
  void SetText(std::string_view text) { SetText(text.data(), text.size()); }
  void SetText(const TextBuilder& builder);
  // The content.
  std::string_view Text() const { return text; }

  float FontSize() const { return fontSize; }
  void SetFontSize(float size);
  TextAlignment Alignment() const { return alignment; }
  void SetAlignment(TextAlignment a);
  const std::string& Font() const { return font; }
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float s);

  // Raised after each rebuild of the layout, with the number of characters.
  Event<int> GeometryRebuilt;

  // Number of characters laid out at the last rebuild.
  int CharacterCount() const { return static_cast<int>(glyphs_.size()); }
  // The glyph boxes of the last rebuild.
  const std::vector<UiGlyph>& Glyphs() const { return glyphs_; }
  // Per-character offset, rotation (Euler degrees) and scale for text animators; out-of-range
  // indices are refused by the setters and read as rest values.
  Vec3 CharacterOffset(int i) const { return InRange(i) ? offsets_[static_cast<std::size_t>(i)] : Vec3(0, 0, 0); }
  void SetCharacterOffset(int i, const Vec3& v);
  Vec3 CharacterRotation(int i) const { return InRange(i) ? rotations_[static_cast<std::size_t>(i)] : Vec3(0, 0, 0); }
  void SetCharacterRotation(int i, const Vec3& v);
  Vec3 CharacterScale(int i) const { return InRange(i) ? scales_[static_cast<std::size_t>(i)] : Vec3(1, 1, 1); }
  void SetCharacterScale(int i, const Vec3& v);

  // True when a change waits for the next rebuild.
  bool NeedsRebuild() const { return dirty_; }
  // Lays the text out now and raises GeometryRebuilt.
  void Rebuild();
  // Asks for a rebuild at the next late step (its rectangle changed size, say).
  void MarkLayoutDirty();

  // The layout every text uses (fixed advances until the front end installs its font's).
  static const UiTextLayout& Layout();
  // Installs a layout (null: back to fixed advances); every text is laid out again. The layout
  // must outlive its use: install null before destroying it.
  static void SetLayout(const UiTextLayout* layout);

  // Queues the rebuild of a change made while disabled.
  // Makes room for a usual text's characters, so its first longer content allocates nothing.
  void OnCreate() override;
  void OnEnable() override;
  // Leaves the rebuild queue.
  void OnDisable() override;

  // Engine side: place in the event system's rebuild queue.
  bool Queued_() const { return queue_ != nullptr; }
  void SetQueued_(UiEventSystem* in) { queue_ = in; }

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  bool InRange(int i) const { return i >= 0 && static_cast<std::size_t>(i) < offsets_.size(); }
  void MarkDirty();

  std::string text;
  std::string font;
  float fontSize = 36;
  float lineSpacing = 1;
  TextAlignment alignment = TextAlignment::Center;

  std::vector<UiGlyph> glyphs_;
  std::vector<Vec3> offsets_;
  std::vector<Vec3> rotations_;
  std::vector<Vec3> scales_;
  std::uint64_t layoutEpoch_ = 0;
  bool dirty_ = true;
  UiEventSystem* queue_ = nullptr;  // the event system whose rebuild queue holds the text
};

}  // namespace platform
