/*
 * Settles the file name, the protection and the owner password just before the base exporter opens
 * a document, then wipes both passwords when it closes, so each BeginDoc needs its EndDoc.
 */
#include "CommunProduits/Affichage/Impression/PDFVesk.h"

#include <filesystem>

#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Securite/Crypto/Codage.h"

namespace {

constexpr char16_t kAuteurPdf[] = u"Morvane";
constexpr int32_t kLongueurMotDePasseProprietaire = 10;

// The folder as it is, the file's own name made valid.
String NomFichierNormalise(const String& AChemin) {
  // Only the last path component is normalised, so the folder's separators and drive are not taken
  // for characters to replace.
  const std::filesystem::path chemin(AChemin);
  const String nom = NormaliserNomFichier(chemin.filename().u16string());
  return (chemin.parent_path() / std::filesystem::path(nom)).u16string();
}

}  // namespace

TPDFVesk::TPDFVesk() {
  SetProducer(kAuteurPdf);
  SetAuthor(kAuteurPdf);
}

void TPDFVesk::SetAvecFichier(bool AAvecFichier) {
  FAvecFichier = AAvecFichier;
  if (!AAvecFichier) SetFilename(u"");
}

void TPDFVesk::SetImprimable(bool AImprimable) {
  FImprimable = AImprimable;
  TPdfExport::SetImprimable(AImprimable);
}

void TPDFVesk::BeginDoc() {
  if (!FAvecFichier)
    SetFilename(u"");
  else if (!GetFilename().empty())
    SetFilename(NomFichierNormalise(GetFilename()));
  // Set before the base BeginDoc runs. A modifiable document gets no generated owner password.
  SetProtege(!FModifiable);
  if (!FModifiable)
    SetOwnerPassword(
        TCustomCodage::GetRandomString(kLongueurMotDePasseProprietaire, false, {tcNum, tcMaj}, {}));
  TPdfExport::BeginDoc();
}

void TPDFVesk::EndDoc() {
  // A destructor does the wiping, so it runs after the base EndDoc both on return and on an
  // exception.
  struct TOubliMotsDePasse {
    TPDFVesk& Export;
    ~TOubliMotsDePasse() {
      Export.SetUserPassword(u"");
      Export.SetOwnerPassword(u"");
    }
  } oubli{*this};
  TPdfExport::EndDoc();
}
