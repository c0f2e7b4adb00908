/*
 * Composes the texts of the printing failures and decides what the user sees when one is caught.
 * The constructors build the whole message, so TExceptionImpression::Traiter only has to recognise
 * the type, then show the text or stay silent. Separately, TFontSauvegarde restores a font on
 * leaving a scope, also when an exception unwinds it.
 */
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr char16_t kAucuneDonnee[] = u"Aucune donnée à imprimer !";
constexpr char16_t kFinLigne[] = u"\r\n";

// Each reason stands on its own line under the headline: "A" and "B" give three lines. Without
// reasons, the text ends with the line break.
String RaisonsRefus(std::span<const String> ARaisons) {
  String message = String(kAucuneDonnee) + kFinLigne;
  for (size_t i = 0; i < ARaisons.size(); ++i) {
    if (i > 0) message += kFinLigne;
    message += ARaisons[i];
  }
  return message;
}

}  // namespace

EExceptionImpressionAucuneDonnee::EExceptionImpressionAucuneDonnee()
    : EExceptionImpressionAnnoncee(kAucuneDonnee) {}

EExceptionImpressionToutesSourcesIncompatibles::EExceptionImpressionToutesSourcesIncompatibles(
    std::span<const String> ARaisonsRefus)
    : EExceptionImpressionAnnoncee(RaisonsRefus(ARaisonsRefus)) {}

EExceptionImpressionAucunDestinataireValide::EExceptionImpressionAucunDestinataireValide(
    int32_t ANombreNonValides)
    : EExceptionImpressionAnnoncee(
          Format(u"Aucun destinataire valide pour le type de sortie sélectionné (0/%d)",
                 {ANombreNonValides}) +
          kFinLigne + u"Consultez l'aperçu pour plus de détails") {}

// The tests go from the particular to the general. EExceptionImpressionImpossibleEspace and
// EExceptionImpressionErreur derive from EExceptionImpressionAnnoncee: with the base tested first,
// the one would lose its title and the other would be shown twice. EAbortImpression matches none
// and gives false.
bool TExceptionImpression::Traiter(const Exception& AException) {
  if (dynamic_cast<const EExceptionImpressionInterruption*>(&AException)) return true;
  if (dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&AException)) {
    ErreurSimple(AException.Message());
    return true;
  }
  if (dynamic_cast<const EExceptionImpressionImpossibleEspace*>(&AException)) {
    String texte = u"Espace trop restreint sur la page.";
    if (!AException.Message().empty()) texte += kFinLigne + AException.Message();
    ErreurSimpleAvecTitre(texte, u"Impression impossible !");
    return true;
  }
  if (dynamic_cast<const EExceptionImpressionErreur*>(&AException)) return true;
  if (dynamic_cast<const EExceptionImpressionAnnoncee*>(&AException)) {
    ErreurSimple(AException.Message());
    return true;
  }
  return false;
}

// A null font is accepted: nothing is saved, and the destructor restores nothing.
TFontSauvegarde::TFontSauvegarde(TFont* AFont) : FFontReference(AFont) {
  if (FFontReference) {
    FFontSauvegarde.SetPixelsPerInch(FFontReference->GetPixelsPerInch());
    FFontSauvegarde.Assign(*FFontReference);
  }
}

TFontSauvegarde::~TFontSauvegarde() {
  if (FFontReference) FFontReference->Assign(FFontSauvegarde);
}
