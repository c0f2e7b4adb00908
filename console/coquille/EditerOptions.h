#pragma once

// The option-editing form over a set of option wrappers: what the user changed is in the
// wrappers' values when it is validated, with the names of the option sets to save and of those
// whose option file is to be deleted. Main thread.

#include <functional>
#include <span>
#include <vector>

#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"

// True when validated. For now the form answers at once without being validated, the lists left
// empty: whoever edits options through it changes nothing.
bool EditerOptions(std::span<TOptionsWrapper* const> AWrappers, StringView ATitre,
                   std::vector<String>& AOptionsASauvegarder,
                   std::vector<String>& AFichiersOptionsASupprimer);

// The form's signature, for those who take another editor in its place.
using TypeEditeurOptions =
    std::function<bool(std::span<TOptionsWrapper* const> AWrappers, StringView ATitre,
                       std::vector<String>& AOptionsASauvegarder,
                       std::vector<String>& AFichiersOptionsASupprimer)>;
