#pragma once

// A login and a password asked for in a small modal dialog ("Valider", "Annuler"): an optional
// message above, the login edit, then the password edit. Main thread.

#include "CommunProduits/Base/String.h"

// The names of the dialog's parts, for those who drive it.
inline constexpr char16_t kNomMessageSaisieLogin[] = u"LabelMessage";
inline constexpr char16_t kNomEditionLogin[] = u"EditLogin";
inline constexpr char16_t kNomEditionMotDePasse[] = u"EditMotDePasse";

// True, with ALogin and AMotDePasse as typed, only when the user validates; cancelled, both are
// left empty. The login edit starts with ALoginInitial; the password edit takes the focus when
// it is set. The typed password lives only in the edit and in AMotDePasse.
bool SaisirLoginMotDePasse(StringView ATitre, StringView AMessage, StringView ALoginInitial,
                           String& ALogin, String& AMotDePasse);
