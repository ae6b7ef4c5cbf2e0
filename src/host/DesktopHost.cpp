#include "host/DesktopHost.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/GameDialogs.h"
#include "engine/Director.h"
#include "engine/NodeTree.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/dialogs/MessageBoxes.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlSystemFontSource.h"
#include "engine/render/SdlTextureCache.h"
#include "host/AssetsFolder.h"
#include "host/DeviceScreens.h"
#include "host/FrameStatsFile.h"
#include "host/FrameTime.h"
#include "host/GameScenes.h"
#include "host/LoadedLibraries.h"
#include "level/LevelScene.h"
#include "online/DesktopSocialSetup.h"
#include "online/FacebookHelper.h"
#include "platform/BackgroundTasks.h"
#include "platform/DesktopHostActivity.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "screens/DerivedImageWriter.h"
#include "screens/SavedProgressLoader.h"
#include "state/CGameData.h"

namespace {

// Without a frame count or a script that quits, a headless run shows this much of the game
// after its script's last command (or after the launch, without a script).
constexpr int kDefaultHeadlessFrames = 300;

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return "";
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options, AppDelegate::SceneFactory firstScene)
    : options_(std::move(options)), firstScene_(std::move(firstScene)) {}

DesktopHost::~DesktopHost() {
    waitForSavedProgress(GameData);
    DerivedImageWriter::waitForWorkers();
    Director::instance().reset();
    Director::instance().setTextureSource(nullptr);
    Director::instance().setFileSource(nullptr);
    Director::instance().setSystemFontSource(nullptr);
    Audio::install(nullptr);
    MessageBoxes::installPresenter(nullptr);
    FbHelper.setAgent(nullptr);
    OSHelper::setHost(nullptr);
    shutDownSdl();
}

void DesktopHost::shutDownSdl() {
    // Everything made with SDL goes before SDL itself, which then shuts down whole (its video
    // driver and its message-bus connection too), so nothing of it is left at exit. The display
    // driver's library stays mapped, though: what it still holds must stay reachable.
    keepLoadedLibrariesUntilExit();
    app_.reset();
    dialogs_.reset();
    audio_.reset();
    fonts_.reset();
    textures_.reset();
    renderer_.reset();
    target_.reset();
    SDL_Quit();
}

int DesktopHost::run() {
    if (!start()) {
        return 1;
    }
    while (!finished()) {
        const bool animated = runFrame();
        if (target_->isWindow()) {
            waitWhileIdle(lastFrameStart_);
        }
        if (!animated) {
            // In the background the game is paused: wait rather than spin. A window waits for it
            // to come back; a headless run lets the frame's time pass, as a paused device would.
            SDL_Delay(target_->isWindow() ? 50 : static_cast<Uint32>(lastFrameSeconds_ * 1000.0));
        }
    }
    return finish();
}

bool DesktopHost::start() {
    if (!setUp()) {
        return false;
    }
    app_ = std::make_unique<AppDelegate>(*this, firstScene_);
    app_->applicationDidFinishLaunching();
    lastFrameStart_ = SDL_GetPerformanceCounter();
    return true;
}

bool DesktopHost::runFrame() {
    // Headless frames are all one animation interval long, so runs repeat exactly.
    const double interval = Director::instance().getAnimationInterval();
    double dt = interval;
    if (target_->isWindow()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = frameTime(
            static_cast<double>(now - lastFrameStart_) / static_cast<double>(SDL_GetPerformanceFrequency()),
            interval);
        lastFrameStart_ = now;
    }
    // The splash loads the save and writes its images beside the first frames; frames that do
    // not keep time would outrun them, so such a run waits for them before its second.
    if (framesRun_ == 1 && !target_->isWindow()) {
        waitForSavedProgress(GameData);
        DerivedImageWriter::waitForWorkers();
    }
    const bool animated = frame(static_cast<float>(dt));
    hostSeconds_ += dt;
    lastFrameSeconds_ = dt;
    ++framesRun_;
    return animated;
}

int DesktopHost::finish() {
    if (!options_.screenshot.empty()) {
        failed_ = !saveScreenshot(options_.screenshot) || failed_;
    }
    if (!options_.dumpTree.empty()) {
        failed_ = !dumpTree(options_.dumpTree) || failed_;
    }
    saveWindowPlacement();
    // Requests still waiting for the server end now (what they carried stays queued for the next
    // launch); a level's result may still be on its way into the save.
    HttpClient::cancelTransfers();
    if (!BackgroundTasks::waitUntilIdle(std::chrono::seconds(5))) {
        Log::print("Some saving was still under way as the game closed");
    }
    if (!options_.screenshotDir.empty()) {
        std::printf("Screenshots are in %s\n", options_.screenshotDir.c_str());
    }
    return failed_ ? 1 : 0;
}

bool DesktopHost::setUp() {
    if (!options_.script.empty()) {
        script_ = parseInputScript(readWholeFile(options_.script));
        if (!script_.error.empty() || script_.commands.empty()) {
            std::fprintf(
                stderr, "vialora: %s: %s\n", options_.script.c_str(),
                script_.error.empty() ? "no commands (or the file cannot be read)" : script_.error.c_str());
            return false;
        }
    }
    activity_ = std::make_unique<DesktopHostActivity>(
        options_.dataDir.empty() ? DesktopHostActivity::defaultUserFilesDir() : options_.dataDir);
    if (!holdDataFolder()) {
        return false;
    }
    const Size device = portraitScreenOf(options_.device);
    if (options_.device != HostOptions::Device::Window && !options_.windowSizeGiven) {
        options_.windowWidth = static_cast<int>(device.width);
        options_.windowHeight = static_cast<int>(device.height);
    }
    OSHelper::setHost(activity_.get());

    settings_.loadFile(activity_->getUserFilesDir() + "vialora.conf");
    settings_.loadEnvironment({"server_url", "request_key", "social_page_url", "site_url", "seed",
                               "social_id", "social_first_name", "social_last_name", "social_friends"});
    GameData.applySettings(settings_);
    FbHelper.setAgent(makeDesktopSocialAgent(SocialProfile::fromSettings(settings_)));
    const std::string seedSetting = settings_.get("seed", "");
    const auto seed = options_.seed ? options_.seed : parseSeed(seedSetting);
    if (!seed && !seedSetting.empty()) {
        Log::print("Settings: seed '%s' is not a whole number; boards are random", seedSetting.c_str());
    }
    if (seed) {
        GameData.randomSource.seed(*seed);
        // The animations too, so a seeded headless run draws the same frames every time.
        GameData.decorationRandom.seed(*seed ^ 0x5bd1e995u);
    }

    const std::string assets = options_.assetsDir.empty() ? defaultAssetsFolder() : options_.assetsDir;
    Log::print("Assets from %s", assets.c_str());
    files_.addSearchPath(assets);
    files_.setWritablePath(activity_->getUserFilesDir());
    openTarget();
    if (!target_) {
        return false;
    }
    // Without a device to pretend to be, the game's screen is the window's drawable (twice the
    // window's points on a high-density screen), so its images are chosen for the real pixels.
    const Size screen = options_.device == HostOptions::Device::Window ? frameSize() : device;
    activity_->setScreenSize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    installServices();
    registerGameScenes();
    LevelScene::setMovesLogFile(options_.movesLog);
    if (!options_.frameStats.empty()) {
        frameStats_ = std::make_unique<FrameStatsFile>(options_.frameStats);
    }
    return true;
}

bool DesktopHost::holdDataFolder() {
    const std::string folder = activity_->getUserFilesDir();
    if (dataFolderLock_.acquire(folder)) {
        return true;
    }
    Log::print("Another copy of Vialora is using the data folder %s; this one stops", folder.c_str());
    // A player who started the game twice sees why the second window never opens: in the
    // desktop's own box, as this copy has no window to show the game's dialogs in.
    if (!options_.headless && options_.script.empty() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vialora",
                                 "Vialora is already running. Close the other copy first: two copies on one "
                                 "save would lose each other's progress.",
                                 nullptr) != 0) {
        Log::print("Dialog 'Vialora' not shown (%s)", SDL_GetError());
    }
    return false;
}

void DesktopHost::installServices() {
    Director& director = Director::instance();
    renderer_ = std::make_unique<SdlRenderer>(*target_);
    textures_ = std::make_unique<SdlTextureCache>(target_->renderer(), files_);
    fonts_ = std::make_unique<SdlSystemFontSource>(target_->renderer());
    director.setTextureSource(textures_.get());
    director.setFileSource(&files_);
    director.setSystemFontSource(fonts_.get());

    if (options_.headless) {
        audio_ = std::make_unique<SilentAudioEngine>();
    } else {
        audio_ = std::make_unique<SdlAudioEngine>(
            [this](const std::string& name) { return files_.fullPathForFilename(name); });
    }
    Audio::install(audio_.get());

    // Every message and question from here on is the game's own, in the window; a script
    // answers them with `answer` as a player would with a click.
    dialogs_ = std::make_unique<GameDialogs>();
    MessageBoxes::installPresenter(dialogs_.get());

    // SDL sends text from the keyboard only while a text field has the focus, so letters stay
    // the game's keys everywhere else.
    const bool window = target_->isWindow();
    if (window) {
        SDL_StopTextInput();
        activity_->setClipboard(
            [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        activity_->setFullscreenControl(
            [this] { return (SDL_GetWindowFlags(target_->window()) & SDL_WINDOW_FULLSCREEN) != 0; },
            [this] { toggleFullscreen(); });
    }
    director.getTextInput().setActivation([window](bool active) {
        if (window) {
            active ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    });
}

void DesktopHost::setContextAttributes(const ContextAttributes& attributes) {
    // SDL's renderer chooses its own surface; the request is kept for a GL backend.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
}

void DesktopHost::create(const std::string& title) {
    // The desktop host opens its window before the game launches; only the title is the game's.
    if (target_ && target_->window()) {
        SDL_SetWindowTitle(target_->window(), title.c_str());
    }
}

Size DesktopHost::frameSize() const {
    return {static_cast<float>(target_->width()), static_cast<float>(target_->height())};
}

bool DesktopHost::frame(float dt) {
    if (target_->isWindow()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            lastInputSeconds_ = hostSeconds_;
            handleEvent(event);
        }
    }
    runDueScriptCommands();
    Director& director = Director::instance();
    if (!director.isAnimating()) {
        return false;
    }
    director.mainLoop(dt);
    // After the frame's scene change, so a dialog is never drawn without its scene.
    dialogs_->update();
    if (options_.screenshotEvery > 0 && (framesRun_ + 1) % options_.screenshotEvery == 0) {
        std::error_code ignored;
        std::filesystem::create_directories(options_.screenshotDir, ignored);
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", framesRun_ + 1);
        saveScreenshot(options_.screenshotDir + name);
    }
    // Off-screen, only the frames that are written (or measured) are drawn: scripted runs stay
    // fast, and every frame is still updated, so they end the same way.
    if (target_->isWindow() || frameStats_) {
        drawFrame();
        target_->present();
    }
    if (frameStats_) {
        const SdlRenderer::FrameCounts counts = renderer_->lastFrame();
        frameStats_->addFrame(counts.draws, counts.quads);
    }
    return true;
}

void DesktopHost::waitWhileIdle(Uint64 frameStart) {
    const double frameSeconds = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = idleWaitSeconds(hostSeconds_ - lastInputSeconds_, frameSeconds);
    if (wait > 0.0) {
        // Without an event to take, this only waits: the next frame's poll handles what came.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
    }
}

void DesktopHost::drawFrame() {
    Director& director = Director::instance();
    target_->clear(0, 0, 0);
    renderer_->beginFrame();
    director.drawScene(*renderer_);
    renderer_->endFrame();
}

void DesktopHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Only an interrupt or the system's own quit: the window's close button comes as a
            // window event (see openTarget).
            Log::print("Asked to quit: the game ends");
            quit_ = true;
            break;
        // The mouse is in window points; the game draws at the drawable's pixels. A touch screen's
        // fingers come as fingers of their own (below), never as the mouse.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                input_.fingerDown(windowPointToPixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input_.pointerMoved(windowPointToPixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            wheelTurned(event.wheel);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                input_.fingerUp(windowPointToPixels(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touchEvent(event.tfinger);
            break;
        case SDL_KEYDOWN:
            // A held key acts once, but a held backspace erases on in a text field.
            if (!event.key.repeat || Director::instance().getTextInput().isActive()) {
                keyPressed(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
            }
            break;
        case SDL_TEXTINPUT:
            Director::instance().getTextInput().type(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        default:
            break;
    }
}

void DesktopHost::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusGained();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowSizeChanged();
            break;
        case SDL_WINDOWEVENT_MOVED:
            rememberWindowedPlacement();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input_.cancel();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested();
            break;
        default:
            break;
    }
}

bool DesktopHost::typingKey(SDL_Keycode key, bool repeated) {
    TextInput& text = Director::instance().getTextInput();
    if (!text.isActive()) {
        return false;
    }
    if (key == SDLK_BACKSPACE) {
        text.erase();
        return true;
    }
    // Enter answers the field's dialog, Escape leaves it and F11 still fills the screen, once;
    // every other key types.
    const bool leaves = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE ||
                        key == SDLK_AC_BACK || key == SDLK_F11;
    return !leaves || repeated;
}

void DesktopHost::keyPressed(SDL_Keycode key, Uint16 modifiers, bool repeated) {
    if (typingKey(key, repeated)) {
        return;
    }
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (enter && (modifiers & KMOD_ALT) != 0)) {
        toggleFullscreen();
        return;
    }
    // With Alt, Ctrl or the system key held, a key is the desktop's shortcut, not the game's.
    if (modifiers & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) {
        return;
    }
    if (key == SDLK_r) {
        rotate();
        return;
    }
    static constexpr std::pair<SDL_Keycode, KeyCode> kGameKeys[] = {
        {SDLK_ESCAPE, KeyCode::Back},    {SDLK_BACKSPACE, KeyCode::Back},   {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_RETURN, KeyCode::Enter},   {SDLK_KP_ENTER, KeyCode::Enter},   {SDLK_SPACE, KeyCode::Space},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow}};
    for (const auto& [sdlKey, gameKey] : kGameKeys) {
        if (sdlKey == key) {
            input_.key(gameKey);
        }
    }
}

void DesktopHost::touchEvent(const SDL_TouchFingerEvent& touch) {
    // Only a screen's fingers: a trackpad's move the pointer, as the system has it.
    if (SDL_GetTouchDeviceType(touch.touchId) != SDL_TOUCH_DEVICE_DIRECT) {
        return;
    }
    // Finger numbers above the mouse's own; the screen's are small and reused once lifted.
    const int finger = 1 + static_cast<int>(touch.fingerId & 0xffff);
    const Vec2 point{touch.x * static_cast<float>(target_->width()),
                     touch.y * static_cast<float>(target_->height())};
    switch (touch.type) {
        case SDL_FINGERDOWN:
            input_.touchDown(finger, point);
            break;
        case SDL_FINGERMOTION:
            input_.touchMove(finger, point);
            break;
        default:
            input_.touchUp(finger, point);
            break;
    }
}

void DesktopHost::wheelTurned(const SDL_MouseWheelEvent& wheel) {
    // A trackpad's two-finger slide comes in fractions of a step where SDL gives them.
#if SDL_VERSION_ATLEAST(2, 0, 18)
    const float steps = wheel.preciseY;
#else
    const float steps = static_cast<float>(wheel.y);
#endif
    if (steps != 0.0f && wheel.which != SDL_TOUCH_MOUSEID) {
        input_.wheel(steps);
    }
}

void DesktopHost::runScriptKey(ScriptCommand::ScriptKey key) {
    using Key = ScriptCommand::ScriptKey;
    static constexpr std::pair<Key, SDL_Keycode> kKeys[] = {
        {Key::Back, SDLK_AC_BACK}, {Key::Escape, SDLK_ESCAPE}, {Key::Enter, SDLK_RETURN},
        {Key::Space, SDLK_SPACE},  {Key::Left, SDLK_LEFT},     {Key::Right, SDLK_RIGHT},
        {Key::Up, SDLK_UP},        {Key::Down, SDLK_DOWN},     {Key::F11, SDLK_F11}};
    for (const auto& [name, code] : kKeys) {
        if (name == key) {
            keyPressed(code, KMOD_NONE);
        }
    }
}

void DesktopHost::runDueScriptCommands() {
    using Kind = ScriptCommand::Kind;
    while (nextCommand_ < script_.commands.size() &&
           script_.commands[nextCommand_].time <= hostSeconds_ + 1e-9) {
        const ScriptCommand& command = script_.commands[nextCommand_++];
        framesAtLastCommand_ = framesRun_;
        lastInputSeconds_ = hostSeconds_;
        const Vec2 point{command.x, command.y};
        switch (command.kind) {
            case Kind::Tap:
                input_.tap(point);
                break;
            case Kind::Down:
                input_.fingerDown(point);
                break;
            case Kind::Move:
                input_.pointerMoved(point);
                break;
            case Kind::Up:
                input_.fingerUp(point);
                break;
            case Kind::Click:
                input_.click(point);
                break;
            case Kind::Wheel:
                input_.wheel(command.steps);
                break;
            case Kind::Key:
                runScriptKey(command.key);
                break;
            case Kind::Type:
                if (!Director::instance().getTextInput().type(command.text)) {
                    Log::print("Script line %d: no text field has the focus; nothing typed", command.line);
                }
                break;
            case Kind::Answer:
                dialogs_->queueAnswer(command.answerYes);
                break;
            case Kind::Rotate:
                rotate();
                break;
            case Kind::Size:
                resizeWindow({command.width, command.height});
                break;
            case Kind::Background:
                enterBackground();
                break;
            case Kind::Foreground:
                enterForeground();
                break;
            case Kind::Screenshot:
                if (!saveScreenshot(command.file)) {
                    failed_ = true;
                }
                break;
            case Kind::DumpTree:
                if (!dumpTree(command.file)) {
                    failed_ = true;
                }
                break;
            case Kind::Close:
                closeRequested();
                break;
            case Kind::FocusLost:
                focusLost();
                break;
            case Kind::FocusGained:
                focusGained();
                break;
            case Kind::Quit:
                quit_ = true;
                break;
        }
    }
}

void DesktopHost::closeRequested() {
    Log::print("The window is being closed");
    app_->applicationCloseRequested();
}

void DesktopHost::focusLost() {
    Log::print("The window lost the focus");
    app_->applicationLostFocus();
}

void DesktopHost::focusGained() {
    Log::print("The window has the focus");
}

void DesktopHost::enterBackground() {
    if (!inBackground_) {
        inBackground_ = true;
        audio_->pauseAll();
        app_->applicationDidEnterBackground();
    }
}

void DesktopHost::enterForeground() {
    if (inBackground_) {
        inBackground_ = false;
        app_->applicationWillEnterForeground();
        audio_->resumeAll();
    }
}

bool DesktopHost::saveScreenshot(const std::string& file) {
    // Drawn now: off-screen frames are not drawn otherwise, and a window's frame is read whole
    // before it is shown.
    drawFrame();
    const auto image = target_->readPixels();
    if (!image || !image->savePng(file)) {
        Log::print("Screenshot not written: %s", file.c_str());
        return false;
    }
    return true;
}

bool DesktopHost::dumpTree(const std::string& file) const {
    const Scene* running = Director::instance().getRunningScene();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (running && out) {
        out << NodeTree::toJson(*running) << '\n';
    }
    if (!running || !out) {
        Log::print("Node tree not written: %s", file.c_str());
        return false;
    }
    return true;
}

bool DesktopHost::finished() const {
    if (quit_ || Director::instance().hasEnded()) {
        return true;
    }
    if (options_.frames) {
        return framesRun_ >= *options_.frames;
    }
    const bool scriptDone = nextCommand_ == script_.commands.size();
    return options_.headless && scriptDone && framesRun_ - framesAtLastCommand_ >= kDefaultHeadlessFrames;
}
