/*
 * Builds a page of input widgets from a CardSpec and moves values between those widgets and a data
 * record. buildCard makes the tax rows first and the remaining fields after them, registering each
 * control under its name; CardBinder then reaches the widgets through these names alone, so the
 * card must be built before it is bound. Loading fills the widgets from a ValueSource and takes a
 * snapshot to compare with later, and collecting parses the shown texts into a ValueSink. The
 * updating_ flag keeps changes made by the binder itself from setting off the enabling rules
 * again.
 */
#include "ui/card.h"

#include "core/fixedtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ovaft::ui {

const QStringList& stateCodes() {
    static const QStringList codes = {
        QStringLiteral("AL"), QStringLiteral("AK"), QStringLiteral("AR"), QStringLiteral("AZ"), QStringLiteral("CA"),
        QStringLiteral("CO"), QStringLiteral("CT"), QStringLiteral("DE"), QStringLiteral("DC"), QStringLiteral("FL"),
        QStringLiteral("GA"), QStringLiteral("HI"), QStringLiteral("ID"), QStringLiteral("IL"), QStringLiteral("IN"),
        QStringLiteral("IA"), QStringLiteral("KS"), QStringLiteral("KY"), QStringLiteral("LA"), QStringLiteral("ME"),
        QStringLiteral("MD"), QStringLiteral("MA"), QStringLiteral("MI"), QStringLiteral("MN"), QStringLiteral("MS"),
        QStringLiteral("MO"), QStringLiteral("MT"), QStringLiteral("NE"), QStringLiteral("NV"), QStringLiteral("NH"),
        QStringLiteral("NJ"), QStringLiteral("NM"), QStringLiteral("NY"), QStringLiteral("NC"), QStringLiteral("ND"),
        QStringLiteral("OH"), QStringLiteral("OK"), QStringLiteral("OR"), QStringLiteral("PA"), QStringLiteral("RI"),
        QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("TN"), QStringLiteral("TX"), QStringLiteral("UT"),
        QStringLiteral("VT"), QStringLiteral("VA"), QStringLiteral("WA"), QStringLiteral("WV"), QStringLiteral("WI"),
        QStringLiteral("WY")};
    return codes;
}

// Cuts the rate to one decimal more than is shown and rounds half up on that digit: with two
// decimals, 1.2359 becomes 1.235 and then 1.24. The cap at kScale keeps the cut within the
// decimals the type stores.
QString shownRate(Rate stored, int decimals) {
    return rateText(stored.truncated(std::min(decimals + 1, Rate::kScale)).roundedHalfUp(decimals), decimals);
}

// Works as shownRate does. collectField later parses this text, so decimals beyond those shown do
// not survive a load followed by a save.
QString shownMoney(Money stored, int decimals) {
    return moneyText(stored.truncated(std::min(decimals + 1, Money::kScale)).roundedHalfUp(decimals), decimals);
}

// ------------------------------------------------------------------ builder

namespace {

// setFieldVisible and updateEnabling find a field's label by this name, so the label has to be
// named here too.
QString labelName(const QString& control) { return QStringLiteral("lbl_") + control; }

void appendRow(QGridLayout* grid, QWidget* owner, const QString& caption, QWidget* w, const QString& control) {
    // rowCount() is the first row below those in use, so fields added to a tax row's grid go under
    // its own widgets.
    const int row = grid->rowCount();
    // A check box carries its caption itself and gets no label; code that looks for the label must
    // therefore accept finding none.
    if (!caption.isEmpty() && !qobject_cast<QCheckBox*>(w)) {
        auto* l = new QLabel(caption, owner);
        l->setObjectName(labelName(control));
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
    } else {
        grid->addWidget(w, row, 0, 1, 2);
    }
}

// Only the kinds that makeField shows in a MaskedEdit need an entry; the others fall through to an
// empty mask.
DisplayMask maskOf(const Field& f) {
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Display: return DisplayMask::text(f.width);
    case FieldKind::Digits: return DisplayMask::digits(f.width);
    case FieldKind::Money: return DisplayMask::money(f.width, f.decimals);
    case FieldKind::Rate: return DisplayMask::rate(f.width, f.decimals);
    case FieldKind::Date: return DisplayMask::shortDate();
    case FieldKind::Phone: return DisplayMask::phone();
    case FieldKind::Ein: return DisplayMask::ein();
    case FieldKind::Ssn: return DisplayMask::ssn();
    default: return {};
    }
}

QWidget* makeField(const Field& f, QWidget* owner) {
    QWidget* w = nullptr;
    switch (f.kind) {
    case FieldKind::YesNo: w = new YesNoPair(f.control, owner); break;
    case FieldKind::Check: w = new QCheckBox(f.caption, owner); break;
    case FieldKind::StateList: {
        auto* c = new QComboBox(owner);
        c->setEditable(true);
        c->addItems(f.items.isEmpty() ? stateCodes() : f.items);
        // Filling an empty combo box selects its first item; without this reset a new card would
        // show the first state as if it had been chosen.
        c->setCurrentIndex(-1);
        w = c;
        break;
    }
    case FieldKind::Choice: {
        auto* c = new QComboBox(owner);
        c->addItems(f.items);
        w = c;
        break;
    }
    default: {
        auto* e = new MaskedEdit(maskOf(f), owner);
        e->setReadOnly(f.kind == FieldKind::Display);
        w = e;
        break;
    }
    }
    w->setObjectName(f.control);
    return w;
}

// Registers the widgets a tax row has made, skipping those it lacks, so that a Field naming one of
// them binds to it instead of getting a second widget. The two buttons of a yes/no pair are
// registered as well, so they can be found singly.
void registerRowParts(BuiltCard& card, TaxRow* row) {
    auto add = [&](QWidget* w) {
        if (!w) return;
        card.controls.add(w->objectName(), w);
        if (auto* p = qobject_cast<YesNoPair*>(w)) {
            card.controls.add(p->yesButton()->objectName(), p->yesButton());
            card.controls.add(p->noButton()->objectName(), p->noButton());
        }
    };
    add(row->subjectWidget());
    add(row->withheldWidget());
    add(row->rateEdit());
    add(row->baseEdit());
    add(row->optionList());
    add(row->nameWidget());
}

}  // namespace

// The widget and its label are looked up separately, as either may be absent.
void BuiltCard::setFieldVisible(const QString& name, bool visible) const {
    if (QWidget* w = controls.find(name)) w->setVisible(visible);
    if (page) {
        if (QWidget* l = page->findChild<QWidget*>(labelName(name))) l->setVisible(visible);
    }
}

// The widgets belong to the page through Qt's parent chain, and the page to the given parent; the
// returned card refers to them by pointer, so those pointers hold only while the page exists.
std::unique_ptr<BuiltCard> buildCard(const CardSpec& spec, QWidget* parent) {
    auto card = std::make_unique<BuiltCard>();
    auto* page = new QWidget(parent);
    page->setObjectName(spec.pageName);
    card->page = page;

    auto* outer = new QVBoxLayout(page);
    auto* flow = new QGridLayout();
    outer->addLayout(flow);
    outer->addStretch();
    int placed = 0;
    auto placeFrame = [&](QWidget* frame) {
        // Fills two columns from left to right: the third frame, with placed at 2, goes to row 1,
        // column 0.
        flow->addWidget(frame, placed / 2, placed % 2, Qt::AlignTop);
        ++placed;
    };

    std::map<QString, QGridLayout*> frameLayouts;
    for (const TaxRowSpec& rs : spec.taxRows) {
        auto* row = new TaxRow(rs, page);
        card->taxRows[rs.name] = row;
        registerRowParts(*card, row);
        // A titled tax row also serves as a frame: fields whose frame equals the title are added
        // to its grid. This needs the row's layout to be a QGridLayout, since appendRow uses the
        // pointer unchecked.
        if (!rs.title.isEmpty()) {
            card->frames[rs.title] = row;
            frameLayouts[rs.title] = qobject_cast<QGridLayout*>(row->layout());
        }
        placeFrame(row);
    }

    QWidget* loose = nullptr;
    QGridLayout* looseLayout = nullptr;
    for (const Field& f : spec.fields) {
        // Works only because the tax rows are registered by now. A second Field with the same
        // control name is skipped likewise and shares the first one's widget.
        if (card->controls.find(f.control)) continue;  // made by a tax row: bind to it
        QGridLayout* into = nullptr;
        QWidget* owner = nullptr;
        if (f.frame.isEmpty()) {
            // Made at the first field without a frame, so a card that has none gets no empty cell,
            // and the block's place follows from that field's position in the spec.
            if (!loose) {
                loose = new QWidget(page);
                loose->setObjectName(spec.pageName + QStringLiteral("_fields"));
                looseLayout = new QGridLayout(loose);
                looseLayout->setContentsMargins(0, 0, 0, 0);
                placeFrame(loose);
            }
            into = looseLayout;
            owner = loose;
        } else {
            auto it = frameLayouts.find(f.frame);
            if (it == frameLayouts.end()) {
                auto* box = new QGroupBox(f.frame, page);
                // The title doubles as object name unless a FrameSpec with that title supplies
                // another; if several match, the last one counts.
                QString name = f.frame;
                for (const FrameSpec& fs : spec.frames)
                    if (fs.title == f.frame) name = fs.name;
                box->setObjectName(name);
                auto* lay = new QGridLayout(box);
                card->frames[f.frame] = box;
                it = frameLayouts.emplace(f.frame, lay).first;
                placeFrame(box);
            }
            into = it->second;
            owner = card->frames[f.frame];
        }
        QWidget* w = makeField(f, owner);
        appendRow(into, owner, f.caption, w, f.control);
        card->controls.add(f.control, w);
        if (auto* p = qobject_cast<YesNoPair*>(w)) {
            card->controls.add(p->yesButton()->objectName(), p->yesButton());
            card->controls.add(p->noButton()->objectName(), p->noButton());
        }
    }

    // A button whose name is empty in the spec is not made.
    if (!spec.applyButton.isEmpty() || !spec.nextButton.isEmpty()) {
        auto* buttons = new QHBoxLayout();
        buttons->addStretch();
        if (!spec.applyButton.isEmpty()) {
            card->apply = new QPushButton(QStringLiteral("Apply/Save"), page);
            card->apply->setObjectName(spec.applyButton);
            // Keeps Enter in an input field from pressing the button when the page sits in a
            // dialog.
            card->apply->setAutoDefault(false);
            buttons->addWidget(card->apply);
            card->controls.add(spec.applyButton, card->apply);
        }
        if (!spec.nextButton.isEmpty()) {
            card->next = new QPushButton(QStringLiteral("Next tab ->"), page);
            card->next->setObjectName(spec.nextButton);
            card->next->setAutoDefault(false);
            buttons->addWidget(card->next);
            card->controls.add(spec.nextButton, card->next);
        }
        outer->addLayout(buttons);
    }
    return card;
}

std::unique_ptr<BuiltCard> buildCardPage(const CardSpec& spec, QTabWidget* tabs) {
    auto card = buildCard(spec, tabs);
    tabs->addTab(card->page, spec.tabTitle);
    return card;
}

// ------------------------------------------------------------------ binder

CardBinder::CardBinder(const CardSpec& spec, const BuiltCard& card) : spec_(spec), card_(card) {
    // A spec and card that do not match fail here at once, rather than later as a value silently
    // read as empty.
    for (const Field& f : spec_.fields) {
        if (!card_.controls.find(f.control))
            throw std::logic_error(("card " + spec_.name + " has no control " + f.control).toStdString());
    }
    connectChanges();
    updateEnabling();
}

// Gives null for a control the spec does not describe; value() and setValue() then fall back to Y
// and N for a check box.
const Field* CardBinder::field(const QString& control) const {
    for (const Field& f : spec_.fields)
        if (f.control == control) return &f;
    return nullptr;
}

// The lambda holds this while the connections last as long as the widgets, so the binder must stay
// in place while they can still signal.
void CardBinder::connectChanges() {
    auto changed = [this] {
        if (!updating_) updateEnabling();
    };
    for (const Field& f : spec_.fields) {
        QWidget* w = card_.controls.find(f.control);
        if (auto* e = qobject_cast<QLineEdit*>(w)) QObject::connect(e, &QLineEdit::textChanged, e, changed);
        else if (auto* p = qobject_cast<YesNoPair*>(w)) {
            QObject::connect(p->yesButton(), &QAbstractButton::toggled, p, changed);
            QObject::connect(p->noButton(), &QAbstractButton::toggled, p, changed);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) QObject::connect(c, &QCheckBox::toggled, c, changed);
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Both signals are needed: typing into an editable list can change the text without
            // the index, and two entries with equal text differ only in the index.
            QObject::connect(c, &QComboBox::currentIndexChanged, c, changed);
            QObject::connect(c, &QComboBox::currentTextChanged, c, changed);
        }
    }
}

// Returns the value as text in the form that setValue() accepts, which lets snapshots be compared
// and restored. An unknown control gives an empty string.
QString CardBinder::value(const QString& control) const {
    const Field* f = field(control);
    QWidget* w = card_.controls.find(control);
    if (!w) return {};
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<YesNoPair*>(w)) return p->value();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        const QString on = f ? f->onValue : QStringLiteral("Y");
        const QString off = f ? f->offValue : QStringLiteral("N");
        return c->isChecked() ? on : off;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A choice is known by its position: the third item gives "2", and no selection gives
        // "-1".
        if (f && f->kind == FieldKind::Choice) return QString::number(c->currentIndex());
        return c->currentText();
    }
    return {};
}

void CardBinder::setValue(const QString& control, const QString& v) {
    const Field* f = field(control);
    QWidget* w = card_.controls.find(control);
    if (!w) return;
    // Tried before QLineEdit, whose cast would match it too; setText is not virtual, so the
    // pointer's type decides which one runs.
    if (auto* e = qobject_cast<MaskedEdit*>(w)) {
        e->setText(v);
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(v);
    } else if (auto* p = qobject_cast<YesNoPair*>(w)) {
        p->setValue(v);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(v == (f ? f->onValue : QStringLiteral("Y")));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (f && f->kind == FieldKind::Choice) {
            bool ok = false;
            const int i = v.toInt(&ok);
            // With three items "2" selects the last, while "3", "-1" or text that is no number
            // clears the selection.
            c->setCurrentIndex(ok && i >= 0 && i < c->count() ? i : -1);
        } else {
            const int i = c->findText(v.trimmed());
            if (i >= 0) c->setCurrentIndex(i);
            else {
                // A value missing from the list is still shown when the box is editable. The index
                // is cleared first because doing so also empties the edit text.
                c->setCurrentIndex(-1);
                if (c->isEditable()) c->setEditText(v.trimmed());
            }
        }
    }
    if (!updating_) updateEnabling();
}

void CardBinder::loadField(const Field& f, const ValueSource& source) {
    // Fields without a column are not part of the record and keep what they show.
    if (f.column.isEmpty()) return;
    QWidget* w = card_.controls.find(f.control);
    auto* edit = qobject_cast<MaskedEdit*>(w);
    // Only trailing blanks go, the kind padText adds to fill a column's width; leading ones are
    // kept.
    auto trimmedRight = [](QString s) {
        while (!s.isEmpty() && s.back() == u' ') s.chop(1);
        return s;
    };
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Display:
    case FieldKind::StateList: setValue(f.control, trimmedRight(source.text(f.column))); break;
    case FieldKind::Digits:
    case FieldKind::Phone:
    case FieldKind::Ein:
    case FieldKind::Ssn:
        // Bare digits go in through the edit's own setValue, which collectField mirrors with
        // value(). This path skips the enabling update in CardBinder::setValue, so loadFrom has to
        // run it afterwards.
        if (edit) edit->setValue(source.text(f.column).trimmed());
        else setValue(f.control, source.text(f.column).trimmed());
        break;
    case FieldKind::Money: setValue(f.control, shownMoney(source.money(f.column), f.decimals)); break;
    case FieldKind::Rate: setValue(f.control, shownRate(source.rate(f.column), f.decimals)); break;
    case FieldKind::YesNo:
        setValue(f.control, isFlagOn(source.text(f.column)) ? QStringLiteral("Y") : QStringLiteral("N"));
        break;
    // The match is exact: anything but onValue, blanks included, loads as off.
    case FieldKind::Check: setValue(f.control, source.text(f.column) == f.onValue ? f.onValue : f.offValue); break;
    case FieldKind::Date: {
        const QDate d = source.date(f.column);
        // The dates that stand for none are shown as 00/00/00. Saving turns that text into
        // noDateStoredAs, so a date from alsoNoDate is not necessarily written back as it was
        // read.
        const bool none = meansNoDate(d, f.noDate) ||
                          std::find(f.alsoNoDate.begin(), f.alsoNoDate.end(), d) != f.alsoNoDate.end();
        setValue(f.control, none ? QStringLiteral("00/00/00") : formatShortDate(d));
        break;
    }
    case FieldKind::Choice: setValue(f.control, source.text(f.column).trimmed()); break;
    }
}

void CardBinder::loadFrom(const ValueSource& source) {
    // Enabling depends on the values of other fields, so it waits until all are loaded. The
    // snapshot comes last, so that whatever enforcing the tax rows does to them already belongs to
    // the baseline.
    updating_ = true;
    for (const Field& f : spec_.fields) loadField(f, source);
    updating_ = false;
    updateEnabling();
    takeSnapshot();
}

Snapshot CardBinder::snapshot() const {
    Snapshot s;
    for (const Field& f : spec_.fields)
        if (f.inSnapshot) s.emplace_back(f.control, value(f.control));
    return s;
}

// Compares the shown texts in the order of the spec. A control the stored snapshot lacks counts as
// changed.
QString CardBinder::firstChange() const {
    const Snapshot now = snapshot();
    for (const auto& [control, v] : now) {
        auto it = std::find_if(snapshot_.begin(), snapshot_.end(), [&](const auto& p) { return p.first == control; });
        if (it == snapshot_.end() || it->second != v) return control;
    }
    return {};
}

// Touches only fields marked inSnapshot; the others keep their present values.
void CardBinder::restoreSnapshot() {
    updating_ = true;
    for (const auto& [control, v] : snapshot_) setValue(control, v);
    updating_ = false;
    updateEnabling();
}

// Returns the control's name when its text cannot be parsed, leaving that column unset in the
// sink, and an empty string otherwise.
QString CardBinder::collectField(const Field& f, ValueSink& sink) const {
    if (f.column.isEmpty() || f.kind == FieldKind::Display) return {};
    QWidget* w = card_.controls.find(f.control);
    const QString shown = value(f.control);
    // The digits "012" are stored as the number 12 with asNumber, else as text padded to the
    // field's width. No digits at all count as 0 in the numeric case.
    auto digitsValue = [&](const QString& digits) {
        if (f.asNumber) sink.setNumber(f.column, digits.isEmpty() ? 0 : digits.toLongLong());
        else sink.setText(f.column, f.width > 0 ? padText(digits, f.width) : digits);
    };
    switch (f.kind) {
    case FieldKind::Text: sink.setText(f.column, f.width > 0 ? padText(shown, f.width) : shown); break;
    case FieldKind::StateList: sink.setText(f.column, f.width > 0 ? padText(shown.trimmed(), f.width) : shown.trimmed()); break;
    case FieldKind::Digits:
    case FieldKind::Phone:
    case FieldKind::Ein:
    case FieldKind::Ssn: {
        auto* edit = qobject_cast<MaskedEdit*>(w);
        digitsValue(edit ? edit->value() : unmaskText(DisplayMask::digits(0), shown));
        break;
    }
    case FieldKind::Money: {
        auto m = moneyOfText(shown);
        if (!m) return f.control;
        // Surplus decimals are cut, not rounded: with saveDecimals at 0, 12.99 is stored as 12. A
        // negative saveDecimals stores the amount as parsed.
        sink.setMoney(f.column, f.saveDecimals >= 0 ? m->truncated(f.saveDecimals) : *m);
        break;
    }
    case FieldKind::Rate: {
        auto r = rateOfText(shown);
        if (!r) return f.control;
        sink.setRate(f.column, f.saveDecimals >= 0 ? r->truncated(f.saveDecimals) : *r);
        break;
    }
    case FieldKind::YesNo: sink.setText(f.column, flagText(shown == QLatin1String("Y"))); break;
    case FieldKind::Check: sink.setText(f.column, shown); break;
    case FieldKind::Date: {
        const QString t = shown.trimmed();
        if (t.isEmpty() || t == QLatin1String("00/00/00")) {
            sink.setDate(f.column, f.noDateStoredAs);
            break;
        }
        const auto d = parseDateText(t);
        if (!d) return f.control;
        sink.setDate(f.column, *d);
        break;
    }
    case FieldKind::Choice: {
        const int i = shown.toInt();
        // A position outside the valid codes is stored as a blank: with choiceCodes at 2, index 1
        // gives "1" and index 2 gives " ". A negative choiceCodes sets no upper limit.
        const bool valid = i >= 0 && (f.choiceCodes < 0 || i < f.choiceCodes) && shown != QLatin1String("-1");
        sink.setText(f.column, valid ? QString::number(i) : QStringLiteral(" "));
        break;
    }
    case FieldKind::Display: break;
    }
    return {};
}

// Goes on after a bad field, so the sink receives all that can be read and the result names the
// first failure. A non-empty result therefore means the sink is incomplete.
QString CardBinder::collectInto(ValueSink& sink) const {
    QString firstBad;
    for (const Field& f : spec_.fields) {
        const QString bad = collectField(f, sink);
        if (firstBad.isEmpty() && !bad.isEmpty()) firstBad = bad;
    }
    return firstBad;
}

QString CardBinder::collectInto(ValueSink& sink, const QStringList& controls) const {
    QString firstBad;
    for (const QString& c : controls) {
        const Field* f = field(c);
        // An unknown name is a programming error and throws; fields listed before it have already
        // reached the sink.
        if (!f) throw std::logic_error(("card " + spec_.name + " has no field " + c).toStdString());
        const QString bad = collectField(*f, sink);
        if (firstBad.isEmpty() && !bad.isEmpty()) firstBad = bad;
    }
    return firstBad;
}

void CardBinder::updateEnabling() {
    // The old value is put back at the end, since a caller may have set the flag itself. While it
    // is set, signals raised by the calls below do not lead back into this method.
    const bool was = updating_;
    updating_ = true;
    // Comes before the conditions are read, so that they see the rows as enforce() leaves them.
    for (const auto& [name, row] : card_.taxRows) row->enforce();
    for (const Field& f : spec_.fields) {
        // Without conditions the enabled state is left alone; otherwise all of them must match,
        // compared with the text value() returns, such as "Y" for a yes/no pair.
        if (f.enabledWhen.empty()) continue;
        bool on = true;
        for (const When& c : f.enabledWhen) on = on && value(c.control) == c.value;
        if (QWidget* w = card_.controls.find(f.control)) w->setEnabled(on);
        if (card_.page)
            if (QWidget* l = card_.page->findChild<QWidget*>(labelName(f.control))) l->setEnabled(on);
    }
    updating_ = was;
}

}  // namespace ovaft::ui
