// EMPLOYERADD: adds one employer with all its cards at once.
#pragma once

#include "ui/window.h"
#include "windows/employers/cardpage.h"
#include "windows/employers/newemployer.h"

#include <map>
#include <memory>

class QTabWidget;

namespace ovaft::employers {

class EmployerAddWindow : public ui::Window {
    Q_OBJECT
public:
    explicit EmployerAddWindow(QWidget* parent = nullptr);
    ~EmployerAddWindow() override;
    void load() override;

    CardPage& cardPage(Card card) const { return *cards_.at(card); }

private:
    NewEmployerForm form() const;
    void apply();
    void nextTab(Card from);
    void applyStateFields();
    void connectFieldChecks();
    // Shows `problem` for the field `w`, then puts the cursor back into it.
    void refuse(Msg problem, QWidget* w);

    // The name, tax ID and street checks wait until the user first leaves the
    // name or street field, goes on from the General card, or applies.
    bool checksActive_ = false;
    bool checking_ = false;

    QTabWidget* tabs_ = nullptr;
    std::vector<Card> order_;
    std::map<Card, std::unique_ptr<CardPage>> cards_;
};

}  // namespace ovaft::employers
