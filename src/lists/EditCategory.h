#pragma once
// EditCategory: the category dialog, modal, for a new category (no number)
// or for the category of that CatID.

#include <optional>

class QWidget;

namespace ov {

// True when the dialog saved the category.
bool EditCategory(std::optional<int> catID = std::nullopt, QWidget* parent = nullptr);

} // namespace ov
