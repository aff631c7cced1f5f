// One employer card on a window: its built page(s), the controls of its
// values, and the texts it shows, read and written by value key.
#pragma once

#include "ui/card.h"
#include "windows/employers/cardtables.h"

#include <memory>
#include <vector>

class QLabel;
class QTabWidget;

namespace ovaft::employers {

class CardPage {
public:
    // Adds the card's page to `tabs` (the Employee Settings card gets inner tabs).
    CardPage(Card card, CardVariant variant, QTabWidget* tabs);

    Card card() const { return card_; }
    QWidget* page() const { return page_; }
    QWidget* control(const QString& name) const;
    QWidget* valueControl(const QString& key) const { return control(controlName(card_, key)); }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* nextButton() const { return next_; }
    QTabWidget* innerTabs() const { return inner_; }

    // Every value the card has a control for, as shown.
    CardTexts texts() const;
    void setTexts(const CardTexts& texts);
    void setText(const QString& key, const QString& text);
    QString text(const QString& key) const;
    void setFieldVisible(const QString& key, bool visible);

    // The snapshot: the card as last loaded or saved (display-only values left out).
    void takeSnapshot() { snapshot_ = comparable(texts()); }
    const CardTexts& snapshot() const { return snapshot_; }
    void setSnapshotValue(const QString& key, const QString& text) { snapshot_[key] = text; }
    bool changed() const { return comparable(texts()) != snapshot_; }
    void restoreSnapshot() { setTexts(snapshot_); }

    // Applies the enabling rules of the card's table.
    void updateEnabling();

    // The group box of a frame caption (nullptr when the card has none).
    QWidget* frame(const QString& caption) const;
    // A word-wrapped text at the foot of a frame, named `name`.
    QLabel* addNote(const QString& frameCaption, const QString& name, const QString& text);
    // Puts `extra` under the frame, in the same place of the card's layout.
    void addBelow(const QString& frameCaption, QWidget* extra);
    // Lets a long caption in front of a value wrap instead of being cut.
    void wrapCaption(const QString& key);
    // Tighter margins and spacing, for the cards with many frames.
    void compact();

private:
    CardTexts comparable(const CardTexts& t) const;
    Card card_;
    std::vector<ui::CardSpec> specs_;
    std::vector<std::unique_ptr<ui::BuiltCard>> built_;
    std::vector<std::unique_ptr<ui::CardBinder>> binders_;
    QWidget* page_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* next_ = nullptr;
    CardTexts snapshot_;
};

// The look of the card tabs: narrow enough that every title shows at once.
QString cardTabStyle();

// Reads and writes the shown value of a control the way the card tables use them.
QString shownValue(const QWidget* w);
void showValue(QWidget* w, const QString& value);

}  // namespace ovaft::employers
