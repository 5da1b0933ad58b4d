#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// How the device's locale writes numbers.
struct NumberFormatInfo {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string negativeSign = "-";
  // Digits per group from the decimal point leftwards; the last size repeats ({3} for
  // 1,234,567; {3, 2} for 12,34,567). Empty: no grouping.
  std::vector<int> groupSizes = {3};
};

enum class RuntimePlatform { Desktop, Android, IPhone };

// Facts about the running application and the device, and the few things the game asks
// of the operating system.
class IApplicationHost {
 public:
  virtual ~IApplicationHost() = default;

  virtual std::string version() const = 0;            // the build's version text
  virtual std::string identifier() const = 0;         // the application id ("com.example.game")
  virtual std::string deviceUniqueIdentifier() const = 0;
  virtual std::string persistentDataPath() const = 0;  // folder for preferences and caches
  virtual RuntimePlatform platform() const = 0;
  // A reference: number texts are formatted every frame while they count.
  virtual const NumberFormatInfo& numberFormat() const = 0;

  virtual void OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
  // Keeps the screen on while set.
  virtual void SetKeepAwake(bool keep_awake) = 0;
  virtual bool keepAwake() const = 0;
};

// The current host; a plain in-memory host until one is set.
class Application {
 public:
  static IApplicationHost& Host();
  // Replaces the host (null restores the default one); returns the previous one.
  static std::shared_ptr<IApplicationHost> SetHost(std::shared_ptr<IApplicationHost> host);

  static std::string version() { return Host().version(); }
  static std::string identifier() { return Host().identifier(); }
  static std::string deviceUniqueIdentifier() { return Host().deviceUniqueIdentifier(); }
  static std::string persistentDataPath() { return Host().persistentDataPath(); }
  static RuntimePlatform platform() { return Host().platform(); }
  static const NumberFormatInfo& numberFormat() { return Host().numberFormat(); }
  static void OpenURL(const std::string& url) { Host().OpenURL(url); }
  static void Quit() { Host().Quit(); }
};

// A host whose facts are plain settable values. The default host, and the one tests use;
// it records the links opened and whether quitting was asked for.
class BasicApplicationHost : public IApplicationHost {
 public:
  std::string versionText = "0.1.0";
  std::string appIdentifier = "com.varnock.burrow";
  std::string deviceId = "burrow-device";
  std::string dataPath;
  RuntimePlatform runtimePlatform = RuntimePlatform::Android;
  NumberFormatInfo numbers;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  bool screenKeptAwake = false;

  std::string version() const override { return versionText; }
  std::string identifier() const override { return appIdentifier; }
  std::string deviceUniqueIdentifier() const override { return deviceId; }
  std::string persistentDataPath() const override { return dataPath; }
  RuntimePlatform platform() const override { return runtimePlatform; }
  const NumberFormatInfo& numberFormat() const override { return numbers; }
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
  void Quit() override { quitRequested = true; }
  void SetKeepAwake(bool keep_awake) override { screenKeptAwake = keep_awake; }
  bool keepAwake() const override { return screenKeptAwake; }
};

// Installs a host for the scope of a test and restores the previous one.
class ScopedApplicationHost {
 public:
  explicit ScopedApplicationHost(std::shared_ptr<IApplicationHost> host) : previous_(Application::SetHost(std::move(host))) {}
  ~ScopedApplicationHost() { Application::SetHost(std::move(previous_)); }
  ScopedApplicationHost(const ScopedApplicationHost&) = delete;
  ScopedApplicationHost& operator=(const ScopedApplicationHost&) = delete;

 private:
  std::shared_ptr<IApplicationHost> previous_;
};

}  // namespace engine
