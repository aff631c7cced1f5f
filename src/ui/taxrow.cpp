/*
 * Builds one tax group box from a spec and keeps its switches and value fields consistent. The
 * switch controls report to onSubject and onWithheld, which refresh the enabling through
 * applyEnabling and emit the row's signals. setAllowed goes through enforce, which corrects the
 * switches with enforcing_ set, so that those two handlers return at once. YesNoPair lets two
 * radio buttons act as one such switch.
 */
#include "ui/taxrow.h"

#include "ui/masks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace ovaft::ui {

YesNoPair::YesNoPair(const QString& name, QWidget* parent, const QString& yesText, const QString& noText)
    : QWidget(parent), group_(new QButtonGroup(this)), yes_(new QRadioButton(yesText, this)), no_(new QRadioButton(noText, this)) {
    setObjectName(name);
    yes_->setObjectName(name + QStringLiteral("Yes"));
    no_->setObjectName(name + QStringLiteral("No"));
    group_->addButton(yes_);
    group_->addButton(no_);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(yes_);
    lay->addWidget(no_);
    lay->addStretch();
    // Following just the Yes button spares listeners a second signal when the choice moves between
    // Yes and No. Going from neither to No leaves Yes unchanged, so toggled stays silent.
    connect(yes_, &QRadioButton::toggled, this, [this](bool on) { emit toggled(on); });
}

bool YesNoPair::yes() const { return yes_->isChecked(); }
bool YesNoPair::no() const { return no_->isChecked(); }

QString YesNoPair::value() const {
    if (yes_->isChecked()) return QStringLiteral("Y");
    if (no_->isChecked()) return QStringLiteral("N");
    return {};
}

void YesNoPair::setValue(const QString& flag) {
    if (flag.isEmpty()) {
        const bool wasYes = yes_->isChecked();
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // both are cleared and then put back.
        group_->setExclusive(false);
        yes_->setChecked(false);
        no_->setChecked(false);
        group_->setExclusive(true);
        if (wasYes) emit toggled(false);
        return;
    }
    if (flag == QLatin1String("Y")) yes_->setChecked(true);
    else no_->setChecked(true);
}

TaxRow::TaxRow(const TaxRowSpec& spec, QWidget* parent) : QGroupBox(spec.title, parent), spec_(spec) {
    setObjectName(spec.name);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts one part on the next grid row. A check box shows its own caption and spans both
    // columns, as does a part without a caption. The widget needs its object name beforehand,
    // since the label's name is built from it.
    auto place = [&](const QString& caption, QWidget* w) {
        if (!caption.isEmpty() && !qobject_cast<QCheckBox*>(w)) {
            auto* l = new QLabel(caption, this);
            l->setObjectName(QStringLiteral("lbl_") + w->objectName());
            grid->addWidget(l, row, 0);
            grid->addWidget(w, row, 1);
        } else {
            grid->addWidget(w, row, 0, 1, 2);
        }
        ++row;
    };
    if (!spec.subjectControl.isEmpty()) {
        subject_ = makeSwitch(spec.subjectControl);
        if (auto* c = qobject_cast<QCheckBox*>(subject_)) c->setText(spec.subjectCaption);
        place(spec.subjectCaption, subject_);
    }
    if (!spec.withheldControl.isEmpty()) {
        withheld_ = makeSwitch(spec.withheldControl);
        if (auto* c = qobject_cast<QCheckBox*>(withheld_)) c->setText(spec.withheldCaption);
        place(spec.withheldCaption, withheld_);
    }
    if (!spec.rateControl.isEmpty()) {
        rate_ = new MaskedEdit(spec.rateMask, this);
        rate_->setObjectName(spec.rateControl);
        place(spec.rateCaption, rate_);
        connect(rate_, &QLineEdit::textChanged, this, &TaxRow::changed);
    }
    if (!spec.baseControl.isEmpty()) {
        base_ = new MaskedEdit(spec.baseMask, this);
        base_->setObjectName(spec.baseControl);
        place(spec.baseCaption, base_);
        connect(base_, &QLineEdit::textChanged, this, &TaxRow::changed);
    }
    if (!spec.optionControl.isEmpty()) {
        option_ = new QComboBox(this);
        option_->setObjectName(spec.optionControl);
        // Filling an empty combo box selects its first line, so optionIndex() starts at 0 when
        // there are options and at -1 when there are none.
        option_->addItems(spec.options);
        place(spec.optionCaption, option_);
        connect(option_, &QComboBox::currentIndexChanged, this, &TaxRow::changed);
    }
    if (!spec.nameControl.isEmpty()) {
        auto* e = new MaskedEdit(DisplayMask::text(spec.nameWidth), this);
        e->setObjectName(spec.nameControl);
        e->setReadOnly(spec.nameReadOnly);
        name_ = e;
        place(spec.nameCaption, name_);
        connect(e, &QLineEdit::textChanged, this, &TaxRow::changed);
    }
    if (!spec.note.isEmpty()) {
        auto* l = new QLabel(spec.note, this);
        l->setWordWrap(true);
        grid->addWidget(l, row++, 0, 1, 2);
    }
    // In a row with both switches, both start off, so the subject switch alone is enabled at
    // first.
    applyEnabling();
}

QWidget* TaxRow::makeSwitch(const QString& name) {
    if (spec_.style == SwitchStyle::YesNo) {
        auto* p = new YesNoPair(name, this);
        // The name decides which handler the switch reports to, so the two control names of a row
        // must differ.
        const bool isSubject = name == spec_.subjectControl;
        connect(p, &YesNoPair::toggled, this, [this, isSubject](bool on) { isSubject ? onSubject(on) : onWithheld(on); });
        // Covers the move from neither to No, where the pair sends no toggled. This connection
        // bypasses enforcing_, so changed() can also come out while the handlers are muted.
        connect(p->noButton(), &QRadioButton::toggled, this, &TaxRow::changed);
        return p;
    }
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    const bool isSubject = name == spec_.subjectControl;
    connect(c, &QCheckBox::toggled, this, [this, isSubject](bool on) { isSubject ? onSubject(on) : onWithheld(on); });
    return c;
}

// A pair with neither button chosen counts as off.
bool TaxRow::switchOn(QWidget* w) const {
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
    if (auto* p = qobject_cast<YesNoPair*>(w)) return p->yes();
    return false;
}

void TaxRow::setSwitch(QWidget* w, bool on) {
    if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(on);
    else if (auto* p = qobject_cast<YesNoPair*>(w)) {
        // A Yes/No pair switched off by a rule shows "No", as the user would have set it.
        p->setYes(on);
    }
}

// A missing switch counts as on, so the parts after it depend on the remaining conditions alone.
bool TaxRow::subject() const { return subject_ ? switchOn(subject_) : true; }
bool TaxRow::withheld() const { return withheld_ ? switchOn(withheld_) : true; }

void TaxRow::setAllowed(bool allowed) {
    // Withdrawing permission clears the switches; granting it again enables the row but does not
    // bring the cleared choices back.
    allowed_ = allowed;
    enforce();
}

void TaxRow::setSubject(bool on) {
    // Works through the control, so a change sends the same signals as a click. allowed_ is not
    // consulted here; enforce() applies it.
    if (subject_) setSwitch(subject_, on);
}

void TaxRow::setWithheld(bool on) {
    if (withheld_) setSwitch(withheld_, on);
}

void TaxRow::onSubject(bool on) {
    if (enforcing_) return;
    // The withheld switch is cleared with its handler muted, and its signal is sent by hand.
    // Listeners thus get withheldToggled(false) before subjectToggled(false).
    if (!on && withheld_ && switchOn(withheld_)) {
        enforcing_ = true;
        setSwitch(withheld_, false);
        enforcing_ = false;
        emit withheldToggled(false);
    }
    applyEnabling();
    emit subjectToggled(on);
    emit changed();
}

void TaxRow::onWithheld(bool on) {
    if (enforcing_) return;
    applyEnabling();
    emit withheldToggled(on);
    emit changed();
}

void TaxRow::enforce() {
    enforcing_ = true;
    // The order matters: with both switches on and allowed_ false, this line clears subject, and
    // the last test then sees subject() false and clears withheld.
    if (!allowed_ && subject_ && switchOn(subject_)) setSwitch(subject_, false);
    // Without a subject switch subject() is true, so the last test would leave withheld on; this
    // line handles that row.
    if (!allowed_ && !subject_ && withheld_ && switchOn(withheld_)) setSwitch(withheld_, false);
    if (!subject() && withheld_ && switchOn(withheld_)) setSwitch(withheld_, false);
    enforcing_ = false;
    // The muted handlers did not refresh the enabling, so it is done once here.
    applyEnabling();
}

void TaxRow::applyEnabling() {
    const bool subjectOpen = allowed_;
    // Each level opens only if the one before it is open and switched on. With the tax allowed,
    // subject on and withheld off, the withheld switch is enabled and the rate is not.
    const bool withheldOpen = subject_ ? (subjectOpen && switchOn(subject_)) : subjectOpen;
    const bool valuesOpen = withheld_ ? (withheldOpen && switchOn(withheld_)) : withheldOpen;
    if (subject_) subject_->setEnabled(subjectOpen);
    if (withheld_) withheld_->setEnabled(withheldOpen);
    // Absent parts are null and skipped. Disabling leaves the texts and the chosen option in
    // place, so they show again unchanged when the row reopens.
    for (QWidget* w : {static_cast<QWidget*>(rate_), static_cast<QWidget*>(base_), static_cast<QWidget*>(option_), name_})
        if (w) w->setEnabled(valuesOpen);
}

// Returns the text as shown, which may hold commas or a dollar sign; the edit's value() gives the
// plain number.
QString TaxRow::rateText() const { return rate_ ? rate_->text() : QString(); }
QString TaxRow::baseText() const { return base_ ? base_->text() : QString(); }
QString TaxRow::nameText() const {
    auto* e = qobject_cast<QLineEdit*>(name_);
    return e ? e->text() : QString();
}
int TaxRow::optionIndex() const { return option_ ? option_->currentIndex() : -1; }
void TaxRow::setRateText(const QString& text) {
    // Sets the text without the mask, so "6.2" stays "6.2" until the user leaves the field or
    // setValue() is used.
    if (rate_) rate_->setText(text);
}
void TaxRow::setBaseText(const QString& text) {
    if (base_) base_->setText(text);
}
void TaxRow::setNameText(const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(name_)) e->setText(text);
}
void TaxRow::setOptionIndex(int index) {
    // An index of -1 leaves no option selected.
    if (option_) option_->setCurrentIndex(index);
}

}  // namespace ovaft::ui
