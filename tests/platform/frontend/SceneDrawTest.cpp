// The drawn picture: cubes in their colours where the camera puts them, the interface over them,
// screenshots, resizing, lighting, liquid, blob shadows, lines, particles and scrolling textures.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FrontendFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace platform::frontend_test {
namespace {

// Which channel of a pixel is clearly the strongest.
enum class Hue { Red, Green, Blue, Background };

// A colour needs its channel above 100 and more than twice each of the others; (230, 26, 26) is
// Red. Everything else is Background, white included, so that answer alone does not prove the
// clear colour was seen.
Hue HueOf(const Rgb& c) {
  if (c.r > 100 && c.r > c.g * 2 && c.r > c.b * 2) return Hue::Red;
  if (c.g > 100 && c.g > c.r * 2 && c.g > c.b * 2) return Hue::Green;
  if (c.b > 100 && c.b > c.r * 2 && c.b > c.g * 2) return Hue::Blue;
  return Hue::Background;
}

int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

class SceneDrawTest : public FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    // GTEST_SKIP in the base SetUp returns only from that function, so without this check the
    // scene would be set up with no window.
    if (IsSkipped()) return;
    SceneObject* cam = world.Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetClearColor(Color(0.1f, 0.1f, 0.1f, 1));
    cam->GetTransform().SetPosition(Vec3(0, 0, -10));
  }

  // Makes a cube with edges of the given length, coloured through a property block and not a
  // material. Tests that want a material's own colour to show have to replace the block as well.
  MeshRenderer* Cube(const char* name, const Vec3& at, const Color& color, float size = 2.0f) {
    SceneObject* o = world.Create(name);
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetLocalScale(Vec3(size));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Builtin("cube"));
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", color);
    r->SetPropertyBlock(block);
    return r;
  }

  // Where a world point lands on the picture.
  Vec2 ScreenOf(const Vec3& p) const {
    // Uses the size that the last DrawFrame read back. Before the first one width and height are
    // 0, so call this only after drawing.
    const Vec3 s = camera->WorldToScreenPoint(p, Vec2(static_cast<float>(width), static_cast<float>(height)));
    return Vec2(s.x, s.y);
  }

  // A canvas with one text (white, 90 px) in a rectangle centred at `at`.
  UiText* Text(const char* content, const Vec2& at, const Vec2& size) {
    // Text and Panel share one canvas, made by whichever runs first. In the 540 x 960 window,
    // positions under it match picture pixels counted from the bottom left.
    if (!canvasObject) {
      canvasObject = world.Create("Canvas");
      canvasObject->AddComponent<Canvas>();
    }
    SceneObject* o = world.Create("Label", &canvasObject->GetTransform());
    o->GetTransform().SetLocalPosition(Vec3(at, 0));
    auto* t = o->AddComponent<UiText>();
    t->Rect()->SetSize(size);
    t->SetFontSize(90);
    t->SetColor(Color::White());
    t->SetText(content);
    return t;
  }

  UiImage* Panel(const Vec2& at, const Vec2& size, float radius, const Color& c) {
    if (!canvasObject) {
      canvasObject = world.Create("Canvas");
      canvasObject->AddComponent<Canvas>();
    }
    SceneObject* o = world.Create("Panel", &canvasObject->GetTransform());
    o->GetTransform().SetLocalPosition(Vec3(at, 0));
    auto* img = o->AddComponent<UiImage>();
    img->Rect()->SetSize(size);
    img->SetCornerRadius(radius);
    img->SetColor(c);
    return img;
  }

  Camera* camera = nullptr;
  SceneObject* canvasObject = nullptr;
};

TEST_F(SceneDrawTest, CubesShowInTheirColoursWhereTheCameraSeesThem) {
  struct Case {
    const char* name;
    Vec3 position;
    Color color;
    Hue hue;
  } cases[] = {
      {"Red", {-2, 3, 0}, {0.9f, 0.1f, 0.1f, 1}, Hue::Red},
      {"Green", {2, 3, 0}, {0.1f, 0.9f, 0.1f, 1}, Hue::Green},
      {"Blue", {0, -3, 0}, {0.1f, 0.1f, 0.9f, 1}, Hue::Blue},
  };
  for (const Case& c : cases) Cube(c.name, c.position, c.color);
  DrawFrame();
  ASSERT_EQ(width, 540);
  ASSERT_EQ(height, 960);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HueOf(At(ScreenOf(c.position))), c.hue);
  }
  // Screen +x is world +x (the left-handed view): red is on the left, green on the right.
  EXPECT_LT(ScreenOf(cases[0].position).x, 270);
  EXPECT_GT(ScreenOf(cases[1].position).x, 270);
  // Between the cubes only the clear colour shows.
  const Rgb gap = At(270, 480);
  EXPECT_EQ(HueOf(gap), Hue::Background);
  // The clear colour of 0.1 comes to about 26 a channel, 77 in all, well under 120. HueOf alone
  // would also accept grey or white here.
  EXPECT_LT(Brightness(gap), 3 * 40);
  EXPECT_EQ(frontend.Scene().LastStats().instances, 3u);
}

TEST_F(SceneDrawTest, CubesOfOneMeshAndMaterialAreOneInstancedDraw) {
  // Ten columns and five rows, one unit apart: i = 37 lands at x = 2, y = 1. Each cube has its own
  // property block, yet all must share a draw call.
  for (int i = 0; i < 50; ++i)
    Cube("C", Vec3(static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 5), Color(1, 0, 0, 1), 0.5f);
  DrawFrame();
  EXPECT_EQ(frontend.Scene().LastStats().instances, 50u);
  EXPECT_EQ(frontend.Scene().LastStats().drawCalls, 1u);
}

TEST_F(SceneDrawTest, LightFromAboveMakesTopFacesBrighterThanBottomFaces) {
  // Seen from the front and a little above, then a little below: the top face against the
  // bottom face of the same white cube.
  Cube("White", Vec3(0, 0, 0), Color::White(), 2.0f);
  // The two camera places mirror each other across the cube's middle, so both faces are seen at
  // the same angle and distance and only the light differs.
  camera->GetTransform().SetPositionAndRotation(Vec3(0, 6, -6), math::Euler(Vec3(45, 0, 0)));
  DrawFrame();
  // Has to be read before the camera moves, as ScreenOf uses it, and before the next DrawFrame
  // overwrites the pixels.
  const int top = Brightness(At(ScreenOf(Vec3(0, 1, 0))));
  camera->GetTransform().SetPositionAndRotation(Vec3(0, -6, -6), math::Euler(Vec3(-45, 0, 0)));
  DrawFrame();
  const int bottom = Brightness(At(ScreenOf(Vec3(0, -1, 0))));
  EXPECT_GT(top, bottom + 60);
  EXPECT_GT(bottom, 40);  // the ambient keeps the underside from going black
}

TEST_F(SceneDrawTest, TextIsDrawnWhereItsGlyphBoxesSay) {
  UiText* text = Text("DIG", Vec2(270, 800), Vec2(500, 140));
  DrawFrame();
  ASSERT_EQ(text->CharacterCount(), 3);
  int whiteInside = 0;
  // The label's whole rectangle: 270 less and plus 250 across, 800 less and plus 70 up. More than
  // 1500 of its 70000 pixels must be near white.
  for (int y = 730; y < 870; ++y) {
    for (int x = 20; x < 520; ++x) whiteInside += Brightness(At(x, y)) > 600 ? 1 : 0;
  }
  EXPECT_GT(whiteInside, 1500);
  // Every letter has ink inside its own box, placed by the text's transform.
  const Mat4& toScreen = text->GetTransform().LocalToWorld();
  for (const UiGlyph& g : text->Glyphs()) {
    // Glyph boxes are in the label's own space, and its matrix turns two opposite corners into
    // screen pixels. Two corners are enough because the label is not rotated.
    const Vec4 lo = toScreen * Vec4(g.position, 0, 1), hi = toScreen * Vec4(g.position + g.size, 0, 1);
    int ink = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) ink += Brightness(At(x, y)) > 600 ? 1 : 0;
    }
    EXPECT_GT(ink, static_cast<int>(g.size.x * g.size.y * 0.2f)) << "letter " << static_cast<char>(g.code);
  }
  // Far from the text nothing is white.
  EXPECT_LT(Brightness(At(270, 200)), 600);
}

TEST_F(SceneDrawTest, AnimatedCharactersMoveWithTheirOffsets) {
  UiText* text = Text("I", Vec2(270, 480), Vec2(200, 140));
  DrawFrame();
  // The glyph centre is relative to the label, so the label's position is added. It is taken once,
  // before any offset, and stays the fixed point for the checks after each move.
  const Vec2 centre = text->Glyphs()[0].Center() + Vec2(270, 480);
  EXPECT_GT(Brightness(At(centre)), 600);
  text->SetCharacterOffset(0, Vec3(150, 0, 0));
  DrawFrame();
  EXPECT_LT(Brightness(At(centre)), 300);
  EXPECT_GT(Brightness(At(centre + Vec2(150, 0))), 600);
  // Turned a quarter about its centre, the tall stroke lies flat.
  text->SetCharacterOffset(0, Vec3(0, 0, 0));
  text->SetCharacterRotation(0, Vec3(0, 0, 90));
  DrawFrame();
  // The stroke reaches about half the glyph's height from its centre, and 0.4 stays a little
  // inside that end. For a height of 60 the point is 24 away, short of the end at 30.
  const float half = text->Glyphs()[0].size.y * 0.4f;
  EXPECT_GT(Brightness(At(centre + Vec2(half, 0))), 600);
  EXPECT_LT(Brightness(At(centre + Vec2(0, half))), 300);
}

TEST_F(SceneDrawTest, PanelsHaveRoundedCorners) {
  Panel(Vec2(270, 480), Vec2(300, 200), 60, Color(1, 0.8f, 0, 1));
  DrawFrame();
  // The panel's opposite corners: 270 less and plus 150, 480 less and plus 100. A point 4 in from
  // a corner both ways is 56 * 1.414 = 79 from the centre of the corner's arc, more than the
  // radius of 60, so it lies outside the panel.
  const Vec2 lo(120, 380), hi(420, 580);
  struct Case {
    const char* where;
    Vec2 point;
    bool panel;
  } cases[] = {
      {"centre", {270, 480}, true},
      {"inside the bottom-left corner's curve", lo + Vec2(4, 4), false},
      {"inside the top-right corner's curve", hi - Vec2(4, 4), false},
      {"middle of the left edge", {lo.x + 3, 480}, true},
      {"middle of the top edge", {270, hi.y - 3}, true},
      {"past the right edge", {hi.x + 5, 480}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const Rgb p = At(c.point);
    EXPECT_EQ(p.r > 200 && p.g > 150 && p.b < 80, c.panel) << p.r << "," << p.g << "," << p.b;
  }
}

TEST_F(SceneDrawTest, InterfaceIsDrawnOverTheScene) {
  Cube("Red", Vec3(0, 0, 0), Color(1, 0, 0, 1), 4.0f);
  Panel(Vec2(270, 480), Vec2(60, 60), 0, Color(0, 0, 1, 1));
  DrawFrame();
  EXPECT_EQ(HueOf(At(270, 480)), Hue::Blue);
  EXPECT_EQ(HueOf(At(270, 480 + 60)), Hue::Red);
}

TEST_F(SceneDrawTest, ScreenshotRoundTripsThroughPng) {
  Cube("Red", Vec3(-2, 3, 0), Color(0.9f, 0.1f, 0.1f, 1));
  Text("42", Vec2(270, 800), Vec2(400, 120));
  // Draws a frame without reading it back. The file and ReadPixels below must both see this same
  // frame, so nothing may step the world between them.
  world.StepFrames(1);
  const std::string path = (std::filesystem::temp_directory_path() / "digbridge_frontend_shot.png").string();
  // A file left by an earlier run could let the load below succeed even if nothing new was
  // written.
  std::remove(path.c_str());
  ASSERT_TRUE(frontend.SaveScreenshot(path)) << frontend.LastError();
  frontend.ReadPixels(pixels, width, height);
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives the layout of pixels, which holds four bytes a pixel. Both have
  // the top row first; At does the flip to the game's bottom-left origin.
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), png));
  stbi_image_free(png);
  std::remove(path.c_str());
}

TEST_F(SceneDrawTest, ScreenshotToAnUnwritablePlaceFailsWithAReason) {
  world.StepFrames(1);
  EXPECT_FALSE(frontend.SaveScreenshot("/nonexistent-folder/shot.png"));
  EXPECT_NE(frontend.LastError().find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST_F(SceneDrawTest, ResizingTheWindowResizesThePictureAndTheDisplay) {
  Cube("Red", Vec3(-2, 3, 0), Color(0.9f, 0.1f, 0.1f, 1));
  struct Case {
    int w, h;
  } cases[] = {{300, 400}, {800, 600}, {540, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    frontend.SetWindowSize(c.w, c.h);
    frontend.PumpEvents();
    DrawFrame();
    EXPECT_EQ(width, c.w);
    EXPECT_EQ(height, c.h);
    EXPECT_EQ(Display::Size(), Vec2(static_cast<float>(c.w), static_cast<float>(c.h)));
    EXPECT_EQ(HueOf(At(ScreenOf(Vec3(-2, 3, 0)))), Hue::Red);
  }
}

TEST_F(SceneDrawTest, LiquidFillsItsMeshUpToFillAmount) {
  Material liquid;
  liquid.SetShader("liquid");
  MeshRenderer* tank = Cube("Tank", Vec3(0, 0, 0), Color::White(), 4.0f);
  tank->SetSharedMaterial(&liquid);
  // The tank spans y from -2 to 2, so half full puts the surface at y = 0, between the samples at
  // -1.5 and 1.5. Both samples lie on the front face, z = -2.
  struct Case {
    float fill;
    bool lowShows, highShows;
  } cases[] = {{0.0f, false, false}, {0.5f, true, false}, {1.0f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    MaterialPropertyBlock b;
    b.SetFloat("FillAmount", c.fill);
    // All three colours are the same green, so the answer does not depend on which of them the
    // shader shows at the sampled point.
    b.SetColor("LiquidColor", Color(0, 0.9f, 0, 1));
    b.SetColor("FresnelColor", Color(0, 0.9f, 0, 1));
    b.SetColor("SurfaceColor", Color(0, 0.9f, 0, 1));
    tank->SetPropertyBlock(b);
    DrawFrame();
    EXPECT_EQ(HueOf(At(ScreenOf(Vec3(0, -1.5f, -2)))) == Hue::Green, c.lowShows);
    EXPECT_EQ(HueOf(At(ScreenOf(Vec3(0, 1.5f, -2)))) == Hue::Green, c.highShows);
  }
}

TEST_F(SceneDrawTest, BlobShadowsDarkenTheGroundUnderCasters) {
  Material ground;
  ground.SetShader("unlit");
  MeshRenderer* floor = Cube("Ground", Vec3(0, -0.5f, 0), Color(0.8f, 0.8f, 0.8f, 1), 1.0f);
  // Replaces the uniform scale from Cube. With a height of 1 and the centre at -0.5 the top is at
  // y = 0, where the shadow is measured.
  floor->GetTransform().SetLocalScale(Vec3(20, 1, 20));
  floor->SetSharedMaterial(&ground);
  // An empty block takes away the _BaseColor that Cube set, leaving the colour to the material.
  floor->SetPropertyBlock(MaterialPropertyBlock{});
  ground.SetColor(Color(0.8f, 0.8f, 0.8f, 1));
  Material casterMaterial;
  MeshRenderer* caster = Cube("Caster", Vec3(0, 0.8f, 0), Color(1, 0, 0, 1), 1.0f);
  caster->SetSharedMaterial(&casterMaterial);
  // Looking in under the floating cube at the ground beneath it.
  camera->GetTransform().SetPositionAndRotation(Vec3(0, 1.5f, -5), math::LookRotation(Vec3(0, -1.5f, 5)));
  // The order matters: the first case measures the lit ground that the second compares with. The
  // view ray to the origin passes the caster's front, z = -0.5, at y = 0.15, below its underside
  // at 0.3, so the ground is what gets sampled.
  struct Case {
    const char* what;
    bool materialCasts;
    bool blockOff;
    bool shadow;
  } cases[] = {
      {"plain material", false, false, false},
      {"casting material", true, false, true},
      {"casting material, block turns it off", true, true, false},
  };
  int lit = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    casterMaterial.MutableProperties().Clear();
    if (c.materialCasts) casterMaterial.MutableProperties().SetFloat("_BlobShadow", 1.0f);
    MaterialPropertyBlock b;
    b.SetColor("_BaseColor", Color(1, 0, 0, 1));
    // The block's value wins over the material's, so one renderer can opt out of a casting
    // material.
    if (c.blockOff) b.SetFloat("_BlobShadow", 0.0f);
    caster->SetPropertyBlock(b);
    DrawFrame();
    const int under = Brightness(At(ScreenOf(Vec3(0, 0, 0))));
    if (!c.shadow) {
      lit = under;
      EXPECT_EQ(frontend.Scene().LastStats().shadows, 0u);
    } else {
      EXPECT_LT(under, lit * 3 / 4);
      EXPECT_EQ(frontend.Scene().LastStats().shadows, 1u);
    }
  }
}

TEST_F(SceneDrawTest, CharacterBodiesCastOneShadowOnTheGroundTheirRayFinds) {
  // A raised platform (top at y = 1, above the default ground plane) with a collider, and a body
  // of two parts floating over it.
  Material ground;
  ground.SetShader("unlit");
  ground.SetColor(Color(0.8f, 0.8f, 0.8f, 1));
  MeshRenderer* floor = Cube("Platform", Vec3(0, 0.5f, 0), Color::White(), 1.0f);
  floor->GetTransform().SetLocalScale(Vec3(20, 1, 20));
  floor->SetSharedMaterial(&ground);
  floor->SetPropertyBlock(MaterialPropertyBlock{});
  floor->GetObject().AddComponent<BoxCollider>();
  SceneObject* vehicle = world.Create("Vehicle");
  vehicle->GetTransform().SetPosition(Vec3(0, 2.3f, 0));
  auto* body = vehicle->AddComponent<CharacterBody>();
  for (float x : {-0.3f, 0.3f}) {
    MeshRenderer* part = Cube("Part", Vec3(0), Color(1, 0, 0, 1), 0.5f);
    part->GetTransform().SetParent(&vehicle->GetTransform());
    // Set after the parenting, so it is the offset from the vehicle: the parts end up at y = 2.3,
    // 0.3 to either side.
    part->GetTransform().SetLocalPosition(Vec3(x, 0, 0));
  }
  camera->GetTransform().SetPositionAndRotation(Vec3(0, 2.5f, -5), math::LookRotation(Vec3(0, -1.5f, 5)));
  // With the body disabled no shadow is cast, which gives the bare brightness of the same spot
  // from the same camera.
  body->SetEnabled(false);
  DrawFrame();
  const int bare = Brightness(At(ScreenOf(Vec3(0, 1, 0))));
  EXPECT_EQ(frontend.Scene().LastStats().shadows, 0u);
  body->SetEnabled(true);
  DrawFrame();
  EXPECT_EQ(frontend.Scene().LastStats().shadows, 1u);
  EXPECT_LT(Brightness(At(ScreenOf(Vec3(0, 1, 0)))), bare * 3 / 4);
}

TEST_F(SceneDrawTest, LinesAndParticlesAreDrawnFacingTheCamera) {
  SceneObject* lineObject = world.Create("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  const Vec3 points[] = {Vec3(-3, 2, 0), Vec3(3, 2, 0)};
  line->SetPositions(points, 2);
  line->SetWidth(0.6f);
  line->SetColor(Color(1, 0, 0, 1));

  SceneObject* fx = world.Create("Sparks");
  fx->GetTransform().SetPosition(Vec3(0, -2, 0));
  auto* ps = fx->AddComponent<ParticleSystem>();
  // With no speed and a lifetime of 100 the particles stay at the emitter while the frame is
  // drawn, and with an emission rate of 0 the count is just the five from Emit.
  ps->SetStartSpeed(0);
  ps->SetStartSize(1.5f);
  ps->SetStartLifetime(100);
  ps->SetStartColor(Color(0, 0, 1, 1));
  ps->SetEmissionRate(0);
  ps->Emit(5);
  DrawFrame();
  EXPECT_EQ(HueOf(At(ScreenOf(Vec3(0, 2, 0)))), Hue::Red);
  EXPECT_EQ(HueOf(At(ScreenOf(Vec3(0, -2, 0)))), Hue::Blue);
  EXPECT_EQ(frontend.Scene().LastStats().lineSegments, 1u);
  EXPECT_EQ(frontend.Scene().LastStats().particles, 5u);
}

TEST_F(SceneDrawTest, MainTextureOffsetScrollsAndWrapsWholeTurns) {
  Material track;
  track.SetShader("unlit");
  track.SetMainTexture("stripes");
  MeshRenderer* belt = Cube("Belt", Vec3(0, 0, 0), Color::White(), 6.0f);
  belt->SetSharedMaterial(&track);
  belt->SetPropertyBlock(MaterialPropertyBlock{});
  auto column = [&] {
    std::vector<int> c;
    for (int y = 300; y < 660; y += 3) c.push_back(Brightness(At(270, y)));
    return c;
  };
  DrawFrame();
  const std::vector<int> still = column();
  track.SetMainTextureOffset(Vec2(0, 0.03f));
  DrawFrame();
  EXPECT_NE(column(), still);
  // The match has to be exact. Floats near 7000 are about 0.0005 apart, so a texture coordinate
  // added to the full offset would lose its fine part; only the fraction of the offset, here 0,
  // may count.
  track.SetMainTextureOffset(Vec2(0, -7000.0f));  // whole turns, as after a long drive
  DrawFrame();
  EXPECT_EQ(column(), still);
}

TEST_F(SceneDrawTest, NoCameraShowsOnlyTheClearColour) {
  camera->SetEnabled(false);
  Cube("Red", Vec3(0, 0, 0), Color(1, 0, 0, 1));
  DrawFrame();
  EXPECT_EQ(frontend.Scene().LastStats().instances, 0u);
  EXPECT_EQ(HueOf(At(270, 480)), Hue::Background);
}

}  // namespace
}  // namespace platform::frontend_test
