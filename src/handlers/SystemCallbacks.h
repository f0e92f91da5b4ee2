#pragma once
// What the system and configuration handlers ask of the screens: one small interface per
// callback. A screen answers a callback by deriving from its interface; the handler asks the
// current screen with dynamic_cast and skips a screen that does not answer. Every callback
// runs on the main thread, after the handler has changed the records.
//
//   callback                  answered by
//   onGameConfig              main menu (goes on with its load chain: the spells)
//   initMainScreenLayout      main menu (the lobby list is in; the end of the load chain)
//   onSysPlayerInfo           shop (shows the new balances)
//   onFinishTutorial          tutorial
//   onShowStoryContent        battle (the texts are in ObjectRegistry's storyContentList)

#include <string>

namespace tavix {

class OnGameConfig {
public:
    virtual ~OnGameConfig() = default;
    virtual void onGameConfig() = 0;  // the configuration is in ConfigController
};

class InitMainScreenLayout {
public:
    virtual ~InitMainScreenLayout() = default;
    virtual void initMainScreenLayout() = 0;  // the lobby list is in GameController
};

class OnSysPlayerInfo {
public:
    virtual ~OnSysPlayerInfo() = default;
    virtual void onSysPlayerInfo() = 0;  // the own balances may have changed
};

class OnFinishTutorial {
public:
    virtual ~OnFinishTutorial() = default;
    virtual void onFinishTutorial(const std::string& text) = 0;  // the server's result text
};

class OnShowStoryContent {
public:
    virtual ~OnShowStoryContent() = default;
    virtual void onShowStoryContent() = 0;
};

}  // namespace tavix
