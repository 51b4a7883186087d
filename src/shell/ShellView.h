#pragma once

#include <functional>
#include <string>

namespace shell {

// What the desktop shell shows on the screen, supplied by the UI once it exists. Without a view the
// shell runs headless: messages are logged and adverts finish as the settings say.
class ShellView {
public:
    enum class AdvertKind { Interstitial, Rewarded };

    virtual ~ShellView() = default;
    // A short message over the game.
    virtual void ShowMessage(const std::string& text) = 0;
    // A full-screen advert with a countdown of `seconds` and a close button. `finished` is called once,
    // with true when the advert ran to its end and false when the player closed it early.
    virtual void ShowAdvert(AdvertKind kind, const std::string& placement, double seconds,
                            std::function<void(bool watched)> finished) = 0;
};

}  // namespace shell
