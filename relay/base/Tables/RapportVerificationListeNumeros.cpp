/*
 * Carries a list of article numbers between two sides and runs the verification that follows a
 * full read. Writing turns the local numbers into Idents, reading turns them back through the
 * table found by name, and Actualiser tidies the list afterwards. The Control key query is a
 * replaceable function shared by the whole process.
 */
#include "relay/base/Tables/RapportVerificationListeNumeros.h"

#include <algorithm>

#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Tables/NetXi.h"

namespace {

// Built on first use, so the query can be called before one has been supplied.
std::function<bool()>& EtatToucheControle() {
  static std::function<bool()> etat = [] { return false; };
  return etat;
}

}  // namespace

void TRapportVerificationListeNumeros::Serialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FTable->GetPersistanceXi()->NomPersistance());
  AFormateur.EcrireEntier32(static_cast<int32_t>(FNumeros.size()));
  for (const uint32_t numero : FNumeros)
    AFormateur.EcrireNaturel32(FTable->IdentParNumeroArticleExistant(numero));
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Deserialiser(AFormateur, AFormat);
  const String nom = AFormateur.LireChaine();
  TNetXi* netXi = dynamic_cast<TNetXi*>(AFormateur.GetContexte()->GetObjet(nom));
  if (!netXi || !netXi->Table()) throw EIntfCastError(u"Interface non supportée");
  // Must be set before the loop below, which resolves each Ident through this table.
  FTable = netXi->Table();
  const int32_t nombre = AFormateur.LireEntier32();
  // An Ident takes 4 bytes, so 40 remaining bytes allow at most 10; a larger or negative count is
  // refused before anything is added.
  if (nombre < 0 || static_cast<uint64_t>(nombre) > AFormateur.GetFlux().OctetsRestants() / 4)
    ErreurLectureFlux();
  FNumeros.clear();
  for (int32_t i = 0; i < nombre; ++i)
    FNumeros.push_back(FTable->NumeroArticleParIdentExistant(AFormateur.LireNaturel32()));
}

void TRapportVerificationListeNumeros::Actualiser() {
  std::erase_if(FNumeros, [this](uint32_t ANumero) { return !FTable->ArticleExiste(ANumero); });
  // Sorting must come first, as std::unique only drops adjacent duplicates: 5, 2, 5 becomes 2, 5.
  std::sort(FNumeros.begin(), FNumeros.end());
  FNumeros.erase(std::unique(FNumeros.begin(), FNumeros.end()), FNumeros.end());
}

void DefinirEtatToucheControle(std::function<bool()> AEtat) {
  // An empty function restores the default answer, so the stored query can be called without a
  // check.
  EtatToucheControle() = AEtat ? std::move(AEtat) : [] { return false; };
}

void RapportFinLecture(IVerificateurNetBase& AVerificateur, IPtr<IResultat>& AResultat) {
  if (!AVerificateur.EstActif()) return;
  // 0x24 becomes 0x25 while the key is down. No report is attached, so the reports flag stays
  // clear.
  const uint8_t options =
      kOptionsVerificationFinLecture | (EtatToucheControle()() ? uint8_t{1} : uint8_t{0});
  const IPtr<IOptionsVerification> verification = CreerOptionsVerification(options, {});
  AccumulerErreur(AVerificateur.Verifier(*verification).get(), AResultat,
                  kTitreVerificationsFinLecture);
}

void EnregistrerRapportsVerification() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TRapportVerificationListeNumeros>();
}
