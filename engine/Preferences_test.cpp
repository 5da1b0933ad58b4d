/*
 * Tests the preference store against real files, the static facade over it, and the delay of saves
 * inside an engine frame. The fixture gives each test a temporary folder of its own; a test puts
 * raw text there or saves a store, then reads the result back through a second store or as plain
 * text. Tests that go through the facade replace a process-wide store, so they install theirs by
 * scope or put the previous one back by hand. Expected errors are caught with LogCapture.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct PreferencesTest : ::testing::Test {
  fs::path dir;
  fs::path file;

  void SetUp() override {
    // mkdtemp fills in the X's in place, so it needs a mutable buffer, which afterwards holds the
    // name of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "burrow-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "preferences.json";
  }
  void TearDown() override {
    // The failed-save test takes write permission away, and a folder without it can't have its
    // entries removed. Adding the rights back here lets the cleanup work even if that test stops
    // early.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next one runs.
  void Write(const std::string& text) { std::ofstream(file) << text; }
  // A file that can't be opened reads as an empty string, just like an empty file.
  std::string Read(const fs::path& p) const {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Sorted because directory iteration has no fixed order; expected lists must be alphabetical.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFileWithTheirTypes) {
  {
    PreferenceStore store(file.string());
    EXPECT_EQ(store.size(), 0u);
    store.SetString("name", "Zoë \"the\" digger\n");
    store.SetString("empty", "");
    store.SetInt("count", 1);
    store.SetInt("low", std::numeric_limits<int32_t>::min());
    store.SetInt("high", std::numeric_limits<int32_t>::max());
    store.SetFloat("whole", 1.0f);
    store.SetFloat("tenth", 0.1f);
    // The smallest positive float, which becomes 0 if the text form has too few digits.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // JSON has no number for infinity, so it needs another notation in the file and must still
    // come back as a float.
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetInt("retyped", 5);
    store.SetFloat("retyped", 2.5f);  // the last Set wins, type included
    store.SetBool("won", true);
    store.SetBool("lost", false);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore loaded(file.string());
  // Thirteen Set calls above, but "retyped" is set twice, which leaves twelve keys.
  EXPECT_EQ(loaded.size(), 12u);
  EXPECT_TRUE(loaded.GetBool("won"));
  // The default is the opposite of the stored value, so a lost key would fail here instead of
  // passing by luck.
  EXPECT_FALSE(loaded.GetBool("lost", true));
  EXPECT_EQ(loaded.GetInt("won", 7), 7);  // a flag, not an int
  EXPECT_EQ(loaded.GetString("name"), "Zoë \"the\" digger\n");
  EXPECT_TRUE(loaded.HasKey("empty"));
  EXPECT_EQ(loaded.GetInt("count"), 1);
  EXPECT_EQ(loaded.GetInt("low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(loaded.GetInt("high"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(loaded.GetFloat("whole", -1), 1.0f);
  EXPECT_EQ(loaded.GetInt("whole", -1), -1);  // still a float, not an int
  EXPECT_EQ(loaded.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(loaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(loaded.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(loaded.GetFloat("retyped"), 2.5f);
  EXPECT_EQ(loaded.GetInt("retyped", 7), 7);
}

TEST_F(PreferencesTest, MissingKeyOrOtherTypeGivesTheDefault) {
  PreferenceStore store;  // memory only
  store.SetString("s", "text");
  store.SetInt("i", 3);
  store.SetFloat("f", 3.0f);
  EXPECT_EQ(store.GetString("missing", "def"), "def");
  EXPECT_EQ(store.GetString("i", "def"), "def");
  EXPECT_EQ(store.GetString("f"), "");
  EXPECT_EQ(store.GetInt("s", 9), 9);
  EXPECT_EQ(store.GetInt("f", 9), 9);
  EXPECT_EQ(store.GetFloat("i", 9.5f), 9.5f);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_TRUE(store.GetBool("i", true));
  EXPECT_FALSE(store.GetBool("missing"));
  EXPECT_TRUE(store.Save());  // nothing to write
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
  PreferenceStore store(file.string());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteKey("a");
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("a"));
  ASSERT_TRUE(store.Save());
  // A second store reads the file itself: only "b" is left, and the deletion of an absent key did
  // no harm.
  EXPECT_EQ(PreferenceStore(file.string()).size(), 1u);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file.string()).size(), 0u);
}

// Each start saves the preferences several times; a save that would write what the file
// already holds writes nothing.
TEST_F(PreferencesTest, OnlyAChangeSinceTheLoadOrTheLastSaveIsWritten) {
  struct Case {
    const char* what;
    void (*change)(PreferenceStore&);
    bool writes;
  };
  // Two float cases rule out a plain ==. NaN differs from itself, so setting it again would look
  // like a change; 0 and -0 compare equal, so that change would be missed.
  const Case cases[] = {
      {"nothing", [](PreferenceStore&) {}, false},
      {"an int set to its value", [](PreferenceStore& s) { s.SetInt("i", 1); }, false},
      {"a NaN set again", [](PreferenceStore& s) { s.SetFloat("f", std::numeric_limits<float>::quiet_NaN()); }, false},
      {"a text set to its value", [](PreferenceStore& s) { s.SetString("s", "x"); }, false},
      {"a missing key deleted", [](PreferenceStore& s) { s.DeleteKey("never-there"); }, false},
      {"an int changed", [](PreferenceStore& s) { s.SetInt("i", 2); }, true},
      {"an int set as a float", [](PreferenceStore& s) { s.SetFloat("i", 1.0f); }, true},
      {"0 becoming -0", [](PreferenceStore& s) { s.SetFloat("z", -0.0f); }, true},
      {"a new key", [](PreferenceStore& s) { s.SetString("t", ""); }, true},
      {"a key deleted", [](PreferenceStore& s) { s.DeleteKey("s"); }, true},
      {"all deleted", [](PreferenceStore& s) { s.DeleteAll(); }, true},
  };
  // Gives each case something to leave alone or change. NaN is spelled as a string in the floats
  // section.
  constexpr const char* kSaved = R"({"ints": {"i": 1}, "floats": {"f": "nan", "z": 0.0}, "strings": {"s": "x"}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(kSaved);
    PreferenceStore store(file.string());
    Write("untouched");  // what a write would replace
    c.change(store);
    ASSERT_TRUE(store.Save());
    // The marker went in after the load, so it survives only if Save skips the write. Setting "i"
    // from 1 to 2 replaces it with JSON; setting it to 1 again leaves it.
    EXPECT_EQ(Read(file) != "untouched", c.writes);
    // Saved once, the store matches its file again.
    Write("untouched");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(file), "untouched");
  }
}

TEST_F(PreferencesTest, MissingFileGivesAnEmptyStoreQuietly) {
  LogCapture log;
  // The folder is missing as well as the file; neither counts as an error on load.
  PreferenceStore store((dir / "sub" / "preferences.json").string());
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(log.entries().empty());
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Save());  // makes the folder
  EXPECT_EQ(PreferenceStore(store.path()).GetInt("x"), 1);
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndLogged) {
  // 4294967296 is 2^32, which a careless cast to 32 bits would turn into 0. The last, empty text
  // is a file that exists but holds no JSON, unlike a missing file, which loads quietly.
  const std::string cases[] = {
      "{\"ints\": {\"a\": 1",                              // cut short
      "[1, 2]",                                            // not an object
      "{\"ints\": {\"a\": 1.5}}",                          // wrong type in a section
      "{\"ints\": {\"a\": 4294967296}}",                   // beyond 32 bits
      "{\"bools\": {\"a\": 1}}",                            // a flag that is a number
      "{\"strings\": {\"a\": \"x\"}, \"ints\": {\"a\": 1}}",  // one key, two types
      "{\"format\": 99}",                                  // a format this build can't read
      "",
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad);
    Write(bad);
    LogCapture log;
    PreferenceStore store(file.string());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(log.Contains("unreadable", LogLevel::Error));
    EXPECT_TRUE(log.Contains("preferences.json.corrupt", LogLevel::Error));
    // The moved file must keep its exact text, so that its content can still be recovered by hand.
    EXPECT_EQ(Read(dir / "preferences.json.corrupt"), bad);
    EXPECT_FALSE(fs::exists(file));
    // Frees the name for the next case; with it taken, the next file would be moved to a numbered
    // name.
    fs::remove(dir / "preferences.json.corrupt");
  }
}

TEST_F(PreferencesTest, SecondCorruptFileDoesNotReplaceTheFirst) {
  LogCapture log;
  Write("first");
  // Constructing the store is enough to move the bad file aside; the temporary is gone by the end
  // of the statement.
  PreferenceStore{file.string()};
  Write("second");
  PreferenceStore{file.string()};
  EXPECT_EQ(Read(dir / "preferences.json.corrupt"), "first");
  EXPECT_EQ(Read(dir / "preferences.json.2.corrupt"), "second");
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  Write("{\"ints\": {\"old\": 1}}");
  PreferenceStore store(file.string());
  EXPECT_EQ(store.GetInt("old"), 1);
  store.SetString("new", "yes");
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(store.Save());
  // Compares the full listing, so a leftover under any name fails the test.
  EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(PreferenceStore(file.string()).GetString("new"), "yes");
}

TEST_F(PreferencesTest, FailedSaveIsLoggedKeepsValuesAndTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Write("{\"ints\": {\"old\": 1}}");
  PreferenceStore store(file.string());
  store.SetInt("old", 2);
  // Read and search rights stay, so the old file can still be opened, but no entry can be created
  // or renamed in the folder.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("could not be saved", LogLevel::Error));
  EXPECT_EQ(store.GetInt("old"), 2);
  fs::permissions(dir, fs::perms::owner_all);
  // A fresh store sees the old 1 while the first store still holds 2: the failure touched neither
  // the file nor the values.
  EXPECT_EQ(PreferenceStore(file.string()).GetInt("old"), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"});
  // What failed to reach the file is written by the next save.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file.string()).GetInt("old"), 2);
}

TEST_F(PreferencesTest, SaveIntoAFileNameTakenByAFolderFailsCleanly) {
  // Works as root too: rename can't put a file over a non-empty folder.
  LogCapture log;
  fs::create_directories(file / "inside");
  PreferenceStore target(file.string());  // logged as unreadable; the folder moves aside
  // The load moved the first folder away, so the name has to be blocked again before the save.
  fs::create_directories(file / "inside");
  target.SetInt("a", 1);
  EXPECT_FALSE(target.Save());
  EXPECT_TRUE(log.Contains("could not be saved", LogLevel::Error));
  EXPECT_EQ(target.GetInt("a"), 1);
  // The folder that was moved aside is listed too, so this looks for temporary names instead of
  // comparing the full list.
  for (const std::string& name : Files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(PreferencesTest, TextThatIsNotUtf8StillSavesEverything) {
  PreferenceStore store(file.string());
  // The byte 0xFF never occurs in valid UTF-8. It comes back as the replacement character U+FFFD,
  // and the other key is saved as usual.
  store.SetString("bad", "a\xff");
  store.SetInt("good", 3);
  LogCapture log;
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("not valid UTF-8", LogLevel::Warning));
  PreferenceStore loaded(file.string());
  EXPECT_EQ(loaded.GetString("bad"), "a\uFFFD");
  EXPECT_EQ(loaded.GetInt("good"), 3);
}

TEST_F(PreferencesTest, PlayerPrefsUsesTheInstalledStoreAndScopesRestoreIt) {
  // Held here as well as by the scope, so the store outlives it and its address can be compared
  // below without being reused.
  auto outer = std::make_shared<PreferenceStore>(file.string());
  {
    ScopedPreferenceStore scope(outer);
    PlayerPrefs::SetInt("VARNOCK_LEVEL", 4);
    PlayerPrefs::SetFloat("volume", 0.5f);
    {
      ScopedPreferenceStore inner;
      EXPECT_FALSE(PlayerPrefs::HasKey("VARNOCK_LEVEL"));
      PlayerPrefs::SetString("VARNOCK_LEVEL", "inner");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("VARNOCK_LEVEL"), 4);
    // The key holds the outer store's int again; the string set under the same name went away with
    // the inner store.
    EXPECT_EQ(PlayerPrefs::GetString("VARNOCK_LEVEL", "none"), "none");
    // No frame is running, so this writes at once. The deletions that follow are never saved,
    // which is why "volume" is still in the file at the end.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("volume");
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("VARNOCK_LEVEL"));
  }
  EXPECT_NE(&PlayerPrefs::Store(), outer.get());
  EXPECT_EQ(PreferenceStore(file.string()).GetFloat("volume"), 0.5f);

  auto previous = PlayerPrefs::SetStore(nullptr);  // null: a fresh memory-only store
  EXPECT_TRUE(PlayerPrefs::Store().path().empty());
  PlayerPrefs::SetStore(previous);
}

// Saves in a frame: the preferences and the save file.
class Saver : public Component {
 public:
  // Each Note adds two entries, preferences first and save file second, so one frame gives four.
  std::vector<bool> onDisk;  // whether each file existed, at the end of Update and in LateUpdate
  fs::path prefsFile, saveFile;

 protected:
  // The first save sees a = 1, the second a = 2, and "late" comes after both. The file should
  // therefore end up with a = 2 and without "late".
  void Update() override {
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("late", 3);  // after the frame's last save
    SaveFile::SetString("s", "x");
    EXPECT_TRUE(SaveFile::Save());
    Note();
  }
  void LateUpdate() override { Note(); }

 private:
  void Note() {
    onDisk.push_back(fs::exists(prefsFile));
    onDisk.push_back(fs::exists(saveFile));
  }
};

TEST_F(PreferencesTest, SavesOfAFrameReachTheFileWhenItEndsWithWhatTheLastSaw) {
  const fs::path saveFile = dir / "savefile.json";
  // Both scopes are declared before the engine, so they are destroyed after it and its objects
  // never see the earlier stores.
  ScopedPreferenceStore prefs(std::make_shared<PreferenceStore>(file.string()));
  ScopedSaveFile save(std::make_shared<PreferenceStore>(saveFile.string()));
  Engine engine(std::make_shared<ManualClock>());
  Saver& saver = engine.CreateObject("saver").AddComponent<Saver>();
  saver.prefsFile = file;
  saver.saveFile = saveFile;
  engine.Step(0.016);

  // Four times false: neither file existed after Update or in LateUpdate, though both saves had
  // already returned true.
  EXPECT_EQ(saver.onDisk, std::vector<bool>(4, false));
  EXPECT_EQ(Files(), (std::vector<std::string>{"preferences.json", "savefile.json"}));
  EXPECT_EQ(PreferenceStore(saveFile.string()).GetString("s"), "x");
  PreferenceStore written(file.string());
  // The second save's values replaced those of the first, so 2 is written and not 1.
  EXPECT_EQ(written.GetInt("a"), 2);
  EXPECT_FALSE(written.HasKey("late"));
  // What came after the last save is still unsaved; outside a frame a save writes at once.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PreferenceStore(file.string()).GetInt("late"), 3);
}

}  // namespace
}  // namespace engine
