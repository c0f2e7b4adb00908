/*
 * Holds a support message with its attachments and turns both into JSON. An attachment rests
 * either on a path, opened at first use, or on a stream it owns; both kinds enter the message
 * through Ajouter, which filters by name and keeps the running total. An attachment appears in the
 * message's JSON once it has an identifier, so the uploads must come before GetJSONValue.
 */
#include "CommunProduits/Internet/MailAssistance.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

namespace {

constexpr size_t kTailleTamponCopie = 1048576;

}  // namespace

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecChemin(
    StringView ACheminFichier) {
  std::unique_ptr<TPieceJointeAssistance> piece(new TPieceJointeAssistance());
  piece->FCheminFichier = String(ACheminFichier);
  piece->FNomFichier =
      DepuisUtf8(std::filesystem::path(EnUtf8(ACheminFichier)).filename().string());
  return piece;
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecFlux(
    StringView ANom, std::unique_ptr<TFlux> AFlux) {
  std::unique_ptr<TPieceJointeAssistance> piece(new TPieceJointeAssistance());
  piece->FNomFichier = String(ANom);
  piece->FFluxFichier = std::move(AFlux);
  return piece;
}

// After LibererFlux, an attachment made from a path is opened again here; one made from a stream
// has no path to go back to.
TFlux& TPieceJointeAssistance::GetFluxFichier() {
  if (!FFluxFichier)
    FFluxFichier = std::make_unique<TFluxFichier>(FCheminFichier, TypeOuvertureFichier::Lecture,
                                                  TypePartageFichier::RefuserEcriture);
  FFluxFichier->SetPosition(0);
  return *FFluxFichier;
}

uint64_t TPieceJointeAssistance::GetTaille() const {
  // The stream comes first because an attachment made from a stream has an empty path.
  if (FFluxFichier) return FFluxFichier->Taille();
  std::error_code erreur;
  const uintmax_t taille = std::filesystem::file_size(EnUtf8(FCheminFichier), erreur);
  return erreur ? 0 : taille;
}

std::optional<TJson> TPieceJointeAssistance::GetJSONValue() const {
  if (FIdentifiant.empty()) return std::nullopt;
  TJson objet = TJson::object();
  objet["Nom"] = EnUtf8(FNomFichier);
  objet["Identifiant"] = EnUtf8(FIdentifiant);
  return objet;
}

void TMailAssistance::AjouterFichier(StringView ACheminFichier) {
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecChemin(ACheminFichier));
}

void TMailAssistance::AjouterFlux(StringView ANom, TFlux& AFlux) {
  auto copie = std::make_unique<TFluxMemoire>();
  copie->ReserverCapacite(AFlux.Taille());
  TBytes tampon(kTailleTamponCopie);
  AFlux.SetPosition(0);
  // A read of 0 bytes ends the copy: with full reads, 2.5 MiB takes two blocks of 1 MiB, one of
  // 0.5 MiB, then the empty read.
  for (size_t lus; (lus = AFlux.Lire(tampon.data(), tampon.size())) != 0;)
    copie->Ecrire(tampon.data(), lus);
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecFlux(ANom, std::move(copie)));
}

void TMailAssistance::Ajouter(std::unique_ptr<TPieceJointeAssistance> APieceJointe) {
  // Names are compared without their folders: after a/log.txt, b/log.txt is dropped.
  const bool present = std::any_of(FListePJ.begin(), FListePJ.end(), [&](const auto& APiece) {
    return APiece->GetNomFichier() == APieceJointe->GetNomFichier();
  });
  if (present) return;
  // Must precede the push_back, which moves the pointer away. The size is taken at this moment, so
  // a file that grows later does not change the total, and an unreadable one adds 0.
  FTailleTotale += static_cast<int64_t>(APieceJointe->GetTaille());
  FListePJ.push_back(std::move(APieceJointe));
}

TJson TMailAssistance::GetJSONValue() const {
  TJson objet = TJson::object();
  objet["AdresseExpediteur"] = EnUtf8(Expediteur);
  objet["AdresseDestinataire"] = EnUtf8(Destinataire);
  objet["ClientId"] = EnUtf8(ClientId);
  objet["NomProduit"] = EnUtf8(Produit);
  objet["Sujet"] = EnUtf8(Sujet);
  objet["Corps"] = EnUtf8(Description);
  TJson pieces = TJson::array();
  for (const auto& piece : FListePJ)
    if (std::optional<TJson> valeur = piece->GetJSONValue()) pieces.push_back(std::move(*valeur));
  if (!pieces.empty()) objet["PiecesJointes"] = std::move(pieces);
  return objet;
}
