/*
 * Checks how sound files are found by name and turned into clips, both directly through
 * ResourceLoaders and through scene files that name them. Each test gets a fresh temporary assets
 * folder, which becomes the root of AssetDatabase. The loader cache and the database are shared by
 * the whole process, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavBytes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWorld.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;
using platform::AssetDatabase;
using platform::AudioClip;
using platform::ResourceLoaders;

// An assets folder of its own per test, with a few sound files; removed afterwards.
class AudioClipLoaderTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test runs apart and the counter separates the tests within one
  // run, so no test sees another's files.
  void SetUp() override {
    static int counter = 0;
    root =
        fs::temp_directory_path() / ("digbridge-audio-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(root / "audio");
    WavShape beep;
    beep.rate = 1000;
    // 250 samples at 1000 Hz make 0.25 seconds, the length that the loading test expects.
    beep.data = Pcm16(std::vector<std::int16_t>(250, 100));
    Write("audio/beep.wav", MakeWav(beep));
    // Seven bytes: the right opening tag, but too short for the 12-byte RIFF header.
    Write("audio/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    Write("audio/notes.txt", {'h', 'i'});
    Write("secret.wav", MakeWav(beep));  // outside audio/: never reachable by name
    platform::RegisterAudioTypes();
    // Every test writes its own "beep", so a clip cached under that name by an earlier test must
    // not be handed out again.
    ResourceLoaders::Get().ClearCache();
    AssetDatabase::Get().Reset();
    // The second argument is the name that messages show in place of the temporary path, as in
    // "assets/audio/broken.wav".
    AssetDatabase::Get().SetRoot(root.string(), "assets");
  }
  void TearDown() override {
    ResourceLoaders::Get().ClearCache();
    AssetDatabase::Get().Reset();
    std::error_code ec;
    // With an error code given, a failed removal does not throw out of the teardown.
    fs::remove_all(root, ec);
  }
  // The folder in rel must exist already, since opening a stream does not create one. Binary mode
  // keeps the bytes as given.
  void Write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(root / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  platform::Resource* Load(const std::string& name, std::string& error) {
    return ResourceLoaders::Get().Load("AudioClip", name, error);
  }

  fs::path root;
  testing_support::TestWorld world;
};

TEST_F(AudioClipLoaderTest, LoadsAClipByNameOnceForTheRun) {
  std::string error;
  auto* clip = dynamic_cast<AudioClip*>(Load("beep", error));
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
  EXPECT_EQ(clip->ResourceName(), "beep");
  // The second load must give the same object, not an equal copy.
  EXPECT_EQ(Load("beep", error), clip);
}

// Names carry no extension and no path. "../secret" and "../audio/beep" both lead to real files,
// so it is the form of the name that gets them refused. "broken" is found but cannot be read, so
// its message gives the file instead.
TEST_F(AudioClipLoaderTest, NamesThatAreNotSoundsOfTheFolderAreRefused) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"missing", "no sound \"missing\" in assets/audio"},
      {"beep.wav", "no sound \"beep.wav\""},
      {"../secret", "no sound \"../secret\""},
      {"../audio/beep", "no sound"},
      {"/etc/passwd", "no sound"},
      {"notes", "no sound \"notes\""},
      {"", "no sound"},
      {"broken", "assets/audio/broken.wav: not a WAV file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(Load(c.name, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(AudioClipLoaderTest, DesignerFilesNameClipsAndABrokenOneRefusesTheScene) {
  // The clip is named by a plain string here and by a "resource" object in the bad scene below;
  // both forms are accepted for the field.
  const char* good = R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "beep", "volume": 0.5, "loop": true}}]}]})";
  platform::Scene scene("test");
  std::string error;
  ASSERT_TRUE(AssetDatabase::Get().BuildScene(scene, good, "scenes/test.json", error)) << error;
  auto* source = scene.Find("Speaker")->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_EQ(source->Clip()->ResourceName(), "beep");
  EXPECT_TRUE(source->Loop());

  const char* bad = R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": {"resource": "broken"}}}]}]})";
  platform::Scene refused("bad");
  EXPECT_FALSE(AssetDatabase::Get().BuildScene(refused, bad, "scenes/bad.json", error));
  EXPECT_NE(error.find("assets/audio/broken.wav"), std::string::npos) << error;
}

// A volume of 1.5 and a pitch of 0 are doubtful but not fatal: the scene loads, with one warning
// for each field. The log is cleared first so that only this build is counted.
TEST_F(AudioClipLoaderTest, OutOfRangeSourceSettingsAreReportedAsWarnings) {
  const char* file = R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"volume": 1.5, "pitch": 0}}]}]})";
  platform::Scene scene("test");
  std::string error;
  platform::Log::Clear();
  ASSERT_TRUE(AssetDatabase::Get().BuildScene(scene, file, "scenes/test.json", error)) << error;
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "volume"), 1u);
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "pitch"), 1u);
}

}  // namespace
}  // namespace audio_test
