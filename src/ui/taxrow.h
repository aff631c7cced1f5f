// One tax on a card: the switches "subject to tax?" and "tax withheld?" (or
// the employer's "Employer Remits?" / "Tax is withheld?" as a Yes/No pair),
// the rate, the wage base, the W-2 option list and the jurisdiction name.
//
// The small state machine, the same for every tax on every card:
//   allowed  (the employer remits it; set by the window)  -> subject switch enabled
//   subject  on                                            -> withheld switch enabled
//   withheld on                                            -> rate, base, option list, name enabled
// Turning a switch off clears and disables what depends on it. A row without a
// subject switch starts at "withheld"; a row without either has its values
// always enabled. Switching subject off clears the withheld switch.
//
// Every part of the row is a real control with its documented name, so a card
// table (ui/card.h) binds columns to them and tests find them by name.
#pragma once

#include "ui/masks.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace ovaft::ui {

class MaskedEdit;
class YesNoPair;

enum class SwitchStyle {
    Check,  // a check box per switch (employee cards)
    YesNo,  // a Yes/No pair of option buttons per switch (employer cards)
};

struct TaxRowSpec {
    QString name;           // objectName of the row's frame ("frameSST")
    QString title;          // frame caption ("Social Security *"); empty: no border title
    SwitchStyle style = SwitchStyle::Check;
    // Controls of the row, by documented name; an empty name leaves the part out.
    QString subjectControl;   // "Subject to tax?" (or "Employer Remits?")
    QString withheldControl;  // "Tax withheld?"  (or "Tax is withheld?")
    QString rateControl;
    QString baseControl;
    QString optionControl;    // W-2 option list
    QString nameControl;      // jurisdiction / locality name
    // Captions shown before each part (empty: none).
    QString subjectCaption, withheldCaption, rateCaption, baseCaption, optionCaption, nameCaption;
    DisplayMask rateMask = DisplayMask::rate(6, 4);
    DisplayMask baseMask = DisplayMask::money(9, 2);
    int nameWidth = 8;
    bool nameReadOnly = false;   // the employer's default card shows the name only
    QStringList options;         // the W-2 option lines, code = position
    QString note;                // a hint under the row ("* For 2021, ...")
};

class TaxRow : public QGroupBox {
    Q_OBJECT
public:
    explicit TaxRow(const TaxRowSpec& spec, QWidget* parent = nullptr);
    const TaxRowSpec& spec() const { return spec_; }

    // The employer remits the tax (the employee's subject switch may be on).
    void setAllowed(bool allowed);
    bool allowed() const { return allowed_; }

    bool subject() const;
    bool withheld() const;
    void setSubject(bool on);
    void setWithheld(bool on);

    QString rateText() const;
    QString baseText() const;
    QString nameText() const;
    int optionIndex() const;  // -1 when none
    void setRateText(const QString& text);
    void setBaseText(const QString& text);
    void setNameText(const QString& text);
    void setOptionIndex(int index);

    // The parts (nullptr when the row has no such part).
    QWidget* subjectWidget() const { return subject_; }
    QWidget* withheldWidget() const { return withheld_; }
    MaskedEdit* rateEdit() const { return rate_; }
    MaskedEdit* baseEdit() const { return base_; }
    QComboBox* optionList() const { return option_; }
    QWidget* nameWidget() const { return name_; }

    // Brings switches and enabling in line with the rules above (after a
    // load or a restore set the controls one by one).
    void enforce();

signals:
    void subjectToggled(bool on);
    void withheldToggled(bool on);
    // Any part changed by the user or by code.
    void changed();

private:
    QWidget* makeSwitch(const QString& name);
    bool switchOn(QWidget* w) const;
    void setSwitch(QWidget* w, bool on);
    void onSubject(bool on);
    void onWithheld(bool on);
    void applyEnabling();

    TaxRowSpec spec_;
    bool allowed_ = true;
    bool enforcing_ = false;
    QWidget* subject_ = nullptr;
    QWidget* withheld_ = nullptr;
    MaskedEdit* rate_ = nullptr;
    MaskedEdit* base_ = nullptr;
    QComboBox* option_ = nullptr;
    QWidget* name_ = nullptr;
};

// A pair of option buttons "Yes" / "No" as one control: the container carries
// the control's name, the buttons its name + "Yes" and + "No". Neither may be
// selected (a fresh card before load).
class YesNoPair : public QWidget {
    Q_OBJECT
public:
    explicit YesNoPair(const QString& name, QWidget* parent = nullptr,
                       const QString& yesText = QStringLiteral("Yes"), const QString& noText = QStringLiteral("No"));
    bool yes() const;
    bool no() const;
    // "Y", "N", or "" when neither is selected.
    QString value() const;
    void setValue(const QString& flag);  // "Y" selects Yes; anything else No; "" clears both
    void setYes(bool yes) { setValue(yes ? QStringLiteral("Y") : QStringLiteral("N")); }
    QRadioButton* yesButton() const { return yes_; }
    QRadioButton* noButton() const { return no_; }

signals:
    void toggled(bool yes);

private:
    QButtonGroup* group_;
    QRadioButton* yes_;
    QRadioButton* no_;
};

}  // namespace ovaft::ui
