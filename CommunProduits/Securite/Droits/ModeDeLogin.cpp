/*
 * Turns a login mode into its French label.
 */
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"

String TexteModeDeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case ML_ModeAdministratif:
      return u"Administratif";
    case ML_ModeEnseignant:
      return u"Enseignant";
    case ML_RovOzozezad:
      return u"Vie Scolaire";
  }
  // Reached by a byte such as 3, which no case handles.
  return u"???";
}
