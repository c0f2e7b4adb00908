/*
 * Packs the files a user picks into one attachment written to a caller's stream. Ajouter filters
 * paths by extension against the table built in the constructor and keeps a list of pieces;
 * Deselectionner and Ajouter then just switch a piece's selected flag. EcrireContenu walks that
 * list, has each selected piece copy its file into memory and adds the bytes to a zip, except for
 * a lone zip, which is passed through. Read failures travel as booleans, while exceptions from the
 * zip classes are caught here and become false.
 */
#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Bureautique/Zip/KzUnZipper.h"
#include "CommunProduits/Bureautique/Zip/KzZipper.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"

// The second argument ends the identifier used below: Texte is read as
// PiecesJointesFichiersLibres_RS_Texte. A new type needs its title here and its row in the
// constructor's table.
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Texte, u"Fichier texte");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Csv, u"Fichier CSV");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Xml, u"Fichier XML");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Zip, u"Fichier ZIP");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Rar, u"Fichier RAR");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Png, u"Fichier image PNG");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Bmp, u"Fichier image BMP");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Jpg, u"Fichier image JPG");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Word, u"Fichier document Word");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Excel, u"Fichier Excel");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Pdf, u"Fichier PDF");
KZ_CHAINE_RESSOURCE(PiecesJointesFichiersLibres, Tous, u"Tous");

namespace {

// Bytes asked for per read in CopierFichier, so a large file passes through in pieces of 1 MiB.
constexpr size_t kTailleTampon = 1048576;

String NomDeFichier(StringView AChemin) {
  return DepuisUtf8(std::filesystem::path(EnUtf8(AChemin)).filename().string());
}

// From the last "." of the file name, upper-cased; empty without one.
String ExtensionMajuscules(StringView AChemin) {
  // The search runs on the file name, not the path, so a dot in a folder does not count:
  // "/a.b/notes" gives an empty string, "/a.b/x.tar.zip" gives ".ZIP".
  const String nom = NomDeFichier(AChemin);
  const size_t point = nom.rfind(u'.');
  return point == String::npos ? String() : MajusculesInvariantes(StringView(nom).substr(point));
}

// The whole file into AFlux; false when it cannot be opened or read to its end.
bool CopierFichier(StringView AChemin, TFlux& AFlux) {
  uint32_t erreur = 0;
  const auto fichier = TFichier::Ouvrir(AChemin, TypeOuvertureFichier::Lecture,
                                        TypePartageFichier::RefuserEcriture, erreur);
  if (!fichier) return false;
  // Taken before the copy and compared after it. The loop stops on any read of 0 bytes, so this
  // count is what tells a complete copy from one cut short.
  const uint64_t taille = fichier->Taille();
  TBytes tampon(kTailleTampon);
  uint64_t copie = 0;
  for (size_t lus; (lus = fichier->Lire(tampon.data(), tampon.size())) != 0; copie += lus)
    if (AFlux.Ecrire(tampon.data(), lus) != lus) return false;
  return copie == taille;
}

// A zip that opens and holds at least one entry.
bool EstZipAvecEntrees(TFluxMemoire& AContenu) {
  // The zip reader reports a malformed file by an exception; here that is just the answer "no",
  // and the caller goes on to build an ordinary archive.
  try {
    const auto lecteur = CreerReference<IUnZipper, TKzUnZipper>();
    // The stream has just been written, so its position is at the end; the reader has to start
    // from the first byte.
    AContenu.SetPosition(0);
    lecteur->OuvrirFlux(AContenu);
    return lecteur->NombreFichiers() > 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

String TPieceJointeFichierLibre::GetLibelle() { return NomDeFichier(FChemin); }

bool TPieceJointeFichierLibre::EcrireContenu(TFlux& AFlux) { return CopierFichier(FChemin, AFlux); }

// This one table feeds both the dialog's filter text and the test in Ajouter, so a row added here
// changes what is offered and what is accepted together.
TPieceJointeFichiersLibres::TPieceJointeFichiersLibres() : TImplemente(true) {
  const std::pair<const TChaineRessource*, StringView> types[] = {
      {&PiecesJointesFichiersLibres_RS_Texte, u".txt"},
      {&PiecesJointesFichiersLibres_RS_Csv, u".csv"},
      {&PiecesJointesFichiersLibres_RS_Xml, u".xml"},
      {&PiecesJointesFichiersLibres_RS_Zip, u".zip"},
      {&PiecesJointesFichiersLibres_RS_Rar, u".rar"},
      {&PiecesJointesFichiersLibres_RS_Png, u".png"},
      {&PiecesJointesFichiersLibres_RS_Bmp, u".bmp"},
      {&PiecesJointesFichiersLibres_RS_Jpg, u".jpg"},
      {&PiecesJointesFichiersLibres_RS_Word, u".doc"},
      {&PiecesJointesFichiersLibres_RS_Excel, u".xls"},
      {&PiecesJointesFichiersLibres_RS_Pdf, u".pdf"},
  };
  auto definitions = std::make_shared<std::vector<TypeDefinitionFiltre>>();
  const String tous = ChargerChaine(PiecesJointesFichiersLibres_RS_Tous);
  for (const auto& [titre, extension] : types) {
    definitions->emplace_back();
    definitions->back().Init(ChargerChaine(*titre), extension, tous);
  }
  FFiltres = TypeDefinitionsFiltre(std::move(definitions), false);
}

// An empty list counts as not selected, since any_of is false on an empty range.
bool TPieceJointeFichiersLibres::GetSelectionnee() {
  return std::any_of(FPiecesJointes.begin(), FPiecesJointes.end(),
                     [](const auto& APiece) { return APiece->GetSelectionnee(); });
}

bool TPieceJointeFichiersLibres::EcrireContenu(TFlux& AFlux) {
  // The test is on the number of listed files, not selected ones: with two listed and one
  // deselected, the remaining zip is still wrapped in an archive.
  if (FPiecesJointes.size() == 1 && FPiecesJointes[0]->GetSelectionnee() &&
      ExtensionMajuscules(FPiecesJointes[0]->GetNomFichier()) == u".ZIP") {
    TFluxMemoire contenu;
    // The file is read and checked in memory before AFlux is touched. If either step fails,
    // nothing has been written yet and the archive below can start on the same stream.
    if (FPiecesJointes[0]->EcrireContenu(contenu) && EstZipAvecEntrees(contenu))
      return AFlux.Ecrire(contenu.Octets().data(), contenu.Octets().size()) ==
             contenu.Octets().size();
  }
  bool toutesLues = true;
  bool uneLue = false;
  try {
    const auto archive = CreerReference<IZipper, TKzZipper>();
    archive->OuvrirFlux(AFlux);
    for (const auto& piece : FPiecesJointes) {
      if (!piece->GetSelectionnee()) continue;
      TFluxMemoire contenu;
      const bool lue = piece->EcrireContenu(contenu);
      // The read is done before the flags are combined, so a failure does not stop the following
      // files from being added. A piece that fails still gets its entry, with the bytes read so
      // far, but the result is then false.
      toutesLues = toutesLues && lue;
      uneLue = uneLue || lue;
      archive->AjouterOctets(piece->GetLibelle(), contenu.Octets());
    }
    // Closed inside the try, so that an exception while the archive is being finished also gives
    // false.
    archive->Fermer();
  } catch (const std::exception&) {
    return false;
  }
  // With nothing selected toutesLues is still true, and uneLue is what makes the result false.
  return toutesLues && uneLue;
}

// Costs a full read and compression of the selected files at each call, as the size is known only
// once the archive is built. The limit is inclusive: 8000000 bytes pass, 8000001 do not.
bool TPieceJointeFichiersLibres::TailleAcceptable() {
  TFluxMemoire archive;
  EcrireContenu(archive);
  return archive.Taille() <= static_cast<uint64_t>(kTailleMax);
}

// The piece stays in the list with its flag off, so Ajouter can select it again at the same place.
void TPieceJointeFichiersLibres::Deselectionner(StringView AChemin) {
  const auto piece = std::find_if(FPiecesJointes.begin(), FPiecesJointes.end(),
                                  [&](const auto& APiece) { return APiece->GetNomFichier() == AChemin; });
  if (piece != FPiecesJointes.end()) (*piece)->SetSelectionnee(false);
}

void TPieceJointeFichiersLibres::Ajouter(StringView AChemin) {
  // Both sides are upper-cased, so "Note.TXT" matches ".txt". A name without a dot gives an empty
  // extension, which matches no row of the table.
  const String extension = ExtensionMajuscules(AChemin);
  bool acceptee = false;
  for (int32_t i = 0; i < FFiltres.NombreFiltres() && !acceptee; ++i)
    acceptee = MajusculesInvariantes(FFiltres.Get(i).Extension) == extension;
  if (!acceptee) return;
  for (const auto& piece : FPiecesJointes)
    if (piece->GetNomFichier() == AChemin) {
      piece->SetSelectionnee(true);
      return;
    }
  FPiecesJointes.push_back(CreerReference<TPieceJointeFichierLibre>(AChemin));
}

// The vector is new but its references lead to the pieces held here, so a selection changed
// through them changes what EcrireContenu writes.
std::vector<IPtr<IPieceJointeCourrierAssistance>> TPieceJointeFichiersLibres::GetPiecesJointes() {
  std::vector<IPtr<IPieceJointeCourrierAssistance>> pieces;
  for (const auto& piece : FPiecesJointes)
    pieces.push_back(ReferenceVers<IPieceJointeCourrierAssistance>(piece.get()));
  return pieces;
}
