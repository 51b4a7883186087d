#include "shell/UiShellView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace shell {

RV_REGISTER_TYPE(UiShellOverlay)

void UiShellOverlay::Describe(engine::TypeBuilder<UiShellOverlay>& /*b*/) {}

namespace {

using engine::Vector2;

// Creates a child object under `parent` and places it there. Size is relative to the span of the
// anchors: with anchors (0,0) to (1,1), a zero size fills the parent, and a width of -80 leaves it
// 80 narrower.
engine::RectTransform* MakeRect(engine::Object& parent, const std::string& name, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 position) {
    engine::Object* o = parent.world().CreateObject(name, &parent.transform());
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

// A text filling its parent's rectangle, centred.
engine::Text* MakeLabel(engine::Object& parent, const std::string& name, int fontSize) {
    engine::RectTransform* r = MakeRect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = r->gameObject().AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = engine::Color(1, 1, 1, 1);
    // Labels take no taps, so a tap on the "X" reaches the close button's image beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

double UiShellOverlay::Now() {
    return engine::Engine::Get().time().unscaledTime;
}

void UiShellOverlay::Awake() {
    Build();
}

void UiShellOverlay::Build() {
    engine::Object& root = gameObject();
    auto* canvas = root.GetComponent<engine::Canvas>();
    if (!canvas) canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // The toast: a dark strip near the bottom that lets taps through.
    engine::RectTransform* toast =
        MakeRect(root, "Toast", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {640, 96}, {0, 160});
    auto* strip = toast->gameObject().AddComponent<engine::Image>();
    strip->color = engine::Color(0, 0, 0, 0.75f);
    strip->raycastTarget = false;
    toastText_ = MakeLabel(toast->gameObject(), "Text", 32);
    toast_ = &toast->gameObject();
    toast->gameObject().SetActive(false);

    // The advert: a full-screen panel that takes every tap.
    engine::RectTransform* panel = MakeRect(root, "Advert", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* shade = panel->gameObject().AddComponent<engine::Image>();
    shade->color = engine::Color(0.05f, 0.05f, 0.08f, 0.92f);
    engine::Object& p = panel->gameObject();
    engine::RectTransform* titleBox = MakeRect(p, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {-80, 120}, {0, -200});
    title_ = MakeLabel(titleBox->gameObject(), "Label", 48);
    engine::RectTransform* countBox = MakeRect(p, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {400, 200}, {0, 0});
    countdown_ = MakeLabel(countBox->gameObject(), "Label", 120);
    engine::RectTransform* closeBox = MakeRect(p, "Close", {1, 1}, {1, 1}, {1, 1}, {120, 120}, {-24, -24});
    auto* face = closeBox->gameObject().AddComponent<engine::Image>();
    face->color = engine::Color(0.3f, 0.3f, 0.35f, 1);
    auto* button = closeBox->gameObject().AddComponent<engine::Button>();
    MakeLabel(closeBox->gameObject(), "Label", 56)->text = 'X';
    engine::Ref<UiShellOverlay> self(this);
    button->onClick.Connect([self] {
        if (UiShellOverlay* o = self.get()) o->CloseAdvert(false);
    });
    close_ = button;
    advert_ = &p;
    p.SetActive(false);
}

bool UiShellOverlay::toastShown() const {
    engine::Object* t = toast_.get();
    return t && t->activeSelf();
}

bool UiShellOverlay::advertShown() const {
    engine::Object* a = advert_.get();
    return a && a->activeSelf();
}

// A new message restarts the time: one shown at 10.0 and replaced at 11.5 stays until 13.5. If the
// toast objects are missing, the message is dropped.
void UiShellOverlay::ShowToast(const std::string& text) {
    if (!toast_ || !toastText_) return;
    toastText_->text = text;
    toastUntil_ = Now() + kToastSeconds;
    toast_->SetActive(true);
}

void UiShellOverlay::ShowAdvert(const std::string& title, double seconds,
                                std::function<void(bool watched)> finished) {
    // The earlier advert's callback gets false before `finished_` is overwritten, otherwise its
    // caller would never hear back.
    if (finished_) CloseAdvert(false);
    // With no panel to show, the caller is still answered, at once and with false.
    if (!advert_ || !title_ || !countdown_) {
        if (finished) finished(false);
        return;
    }
    title_->text = title;
    // A negative length counts as 0, so such an advert is already due at the next Update.
    advertEnd_ = Now() + std::max(seconds, 0.0);
    finished_ = std::move(finished);
    // Set before the panel appears, so it does not open with the previous advert's last number.
    UpdateCountdown(Now());
    advert_->SetActive(true);
}

void UiShellOverlay::UpdateCountdown(double now) {
    const double left = std::max(advertEnd_ - now, 0.0);
    // Rounds up, so 2.4 seconds left shows 3 and 0 appears only at the end. The small tolerance
    // absorbs rounding noise: 2.0000000001 left shows 2, not 3.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
}

void UiShellOverlay::Update() {
    const double now = Now();
    if (toastShown() && now >= toastUntil_ - 1e-9) toast_->SetActive(false);
    if (!advertShown() || !finished_) return;
    UpdateCountdown(now);
    // Uses the same tolerance as the countdown, so the advert ends in the Update that brings the
    // number to 0.
    if (now >= advertEnd_ - 1e-9) CloseAdvert(true);
}

void UiShellOverlay::CloseAdvert(bool watched) {
    // Hidden before the callback runs; done afterwards, it would hide an advert that the callback
    // has just opened.
    if (engine::Object* a = advert_.get()) a->SetActive(false);
    // Taken out first: the callback may show the next advert.
    std::function<void(bool)> finished = std::exchange(finished_, {});
    if (finished) finished(watched);
}

// Answers an advert still pending when the overlay goes away. After a normal close `finished_` is
// empty and nothing is called.
void UiShellOverlay::OnDestroy() {
    std::function<void(bool)> finished = std::exchange(finished_, {});
    if (finished) finished(false);
}

UiShellView::~UiShellView() {
    // Removes the whole object with its canvas and children, not just the component. The reference
    // is empty if the object was never made or is already gone.
    if (UiShellOverlay* o = overlay_.get()) o->gameObject().world().Destroy(&o->gameObject());
}

UiShellOverlay* UiShellView::overlay() {
    if (UiShellOverlay* o = overlay_.get()) return o;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::Object* root = e->world().CreateObject(kObjectName);
    // Keeps the object through scene loads, so a running advert and its callback survive them.
    e->world().DontDestroyOnLoad(root);
    overlay_ = root->AddComponent<UiShellOverlay>();
    return overlay_.get();
}

void UiShellView::ShowMessage(const std::string& text) {
    UiShellOverlay* o = overlay();
    if (!o) {
        engine::Logger::Instance().Write(engine::LogType::Log, "shell message (no screen): " + text);
        return;
    }
    o->ShowToast(text);
}

// The kind is ignored: interstitial and rewarded adverts get the same panel.
void UiShellView::ShowAdvert(AdvertKind /*kind*/, const std::string& placement, double seconds,
                             std::function<void(bool watched)> finished) {
    UiShellOverlay* o = overlay();
    if (!o) {
        engine::Logger::Instance().Write(engine::LogType::Warning,
                                         "advert '" + placement + "' not shown: no screen");
        if (finished) finished(false);
        return;
    }
    o->ShowAdvert(placement.empty() ? "Advert" : "Advert " + placement, seconds, std::move(finished));
}

}  // namespace shell
