// STATECONFIG: the state setup options, one state at a time.
#pragma once

#include "ui/window.h"
#include "windows/employers/stateoptions.h"

namespace ovaft::ui {
class YesNoPair;
}

namespace ovaft::employers {

class StateConfigWindow : public ui::Window {
    Q_OBJECT
public:
    explicit StateConfigWindow(QWidget* parent = nullptr);
    void load() override;

private:
    std::optional<QString> chosenState();
    void review();
    bool save();
    void clearPairs();
    StateSettings shownSettings() const;

    QString formState_;
    StateSettings snapshot_;
};

}  // namespace ovaft::employers
