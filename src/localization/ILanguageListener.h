#pragma once

namespace rv {

// A component that shows texts it looks up itself; told when the language changes during a run.
class ILanguageListener {
public:
    virtual ~ILanguageListener() = default;
    virtual void OnLanguageChanged() = 0;
};

}  // namespace rv
