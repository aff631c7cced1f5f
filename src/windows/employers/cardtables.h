// The employer cards as the toolkit lays them out: one field table per card,
// made from the record's card values (employercards.h) with the captions and
// frames the windows show. The maintenance and the new-employer windows share
// them.
#pragma once

#include "ui/card.h"
#include "windows/employers/employercards.h"

#include <vector>

namespace ovaft::employers {

// Control name of a card value: "io" + "T<card>" + key ("ioT1ER_FUT_PCT").
QString controlName(Card card, const QString& key);

enum class CardVariant { Maintenance, NewEmployer };

// The field tables of a card. The Employee Settings card is three pages
// (federal, state and local defaults); every other card is one.
std::vector<ui::CardSpec> cardSpecs(Card card, CardVariant variant);

// The "Reset all employee records?" boxes of the Employee Settings card.
struct ResetBox {
    QString control;
    int group;  // RateGroup
};
const std::vector<ResetBox>& resetBoxes();

}  // namespace ovaft::employers
