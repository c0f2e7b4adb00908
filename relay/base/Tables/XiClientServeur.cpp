/*
 * Adds persistent Idents, checked references, ciphered strings and an optional persistence to the
 * in-memory table. Modifier and Supprimer first raise on a refused change, then pass it to the
 * persistence if one is attached, else to the base table. A reference is known on both sides: the
 * declaring table owns it in FReferencements, while its targets list it unowned in FReferencants,
 * which the deletion checks walk. Lookups by Ident need the view made in ApresConstruction. The
 * Ident counter follows the transaction levels through Materialiser, Sauvegarder and CopierEtat.
 */
#include "relay/base/Tables/XiClientServeur.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"

namespace {

// The message, then with the library option debug " :" and each text after " " or ", ".
String MessageAvecTextes(StringView AMessage, const std::vector<String>& ATextes) {
  String message(AMessage);
  if (!OptionsLibrairies().debug || ATextes.empty()) return message;
  // With the message M and the texts A and B, the result is "M : A, B".
  message += u" :";
  for (size_t i = 0; i < ATextes.size(); ++i) message += (i == 0 ? u" " : u", ") + ATextes[i];
  return message;
}

std::vector<String> Textes(const std::vector<TReferencement*>& AReferencements) {
  std::vector<String> textes;
  for (TReferencement* reference : AReferencements) textes.push_back(reference->ToString());
  return textes;
}

// The holders of ANumero in ATable through AReference, an article holding itself left out.
std::vector<uint32_t> Detenteurs(TReferencement& AReference, TXiClientServeur_* ATable,
                                 uint32_t ANumero) {
  std::vector<uint32_t> detenteurs;
  AReference.ListeNumerosReferencant(detenteurs, ATable, ANumero, true);
  return detenteurs;
}

}  // namespace

// The base class is initialised before the member, so the texts are read from AReferencements
// before the list is moved into FReferencements.
EExceptionReferencementInvalide::EExceptionReferencementInvalide(
    std::vector<TReferencement*> AReferencements)
    : EOperationImpossibleCS(
          MessageAvecTextes(u"Erreur de référencement", Textes(AReferencements))),
      FReferencements(std::move(AReferencements)) {}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* ATable, uint32_t ANumeroArticle,
    std::span<TReferencement* const> AReferencants)
    : EOperationImpossibleCS(u"Tentative de suppression d'un article référencé"),
      FTable(ATable),
      FNumeroArticle(ANumeroArticle) {
  // The holding references, each with its holders' numbers: under debug only.
  if (!OptionsLibrairies().debug) return;
  std::vector<String> textes;
  for (TReferencement* reference : AReferencants) {
    const std::vector<uint32_t> detenteurs = Detenteurs(*reference, ATable, ANumeroArticle);
    // A reference that does not hold the article is left out of both lists, so the message and
    // FReferencements name the same references.
    if (detenteurs.empty()) continue;
    FReferencements.push_back(reference);
    textes.push_back(reference->ToStringAvecNumeros(detenteurs));
  }
  SetMessage(MessageAvecTextes(Message(), textes));
}

// Returns the exception instead of raising it; the throw is left to the caller.
EExceptionCreationImpossible CreationImpossible(TCustomXi& ATable) {
  String message = u"Erreur : création de l'article impossible";
  // The table's text form is its class name.
  if (OptionsLibrairies().debug) message += u"\n\r" + ATable.ClassName();
  return EExceptionCreationImpossible(message);
}

// The cipher is asked of the table at each call and not kept, so one set after construction is
// taken into account. Null while the table has none.
IPtr<IChiffreur> TComparateurChaineChiffreeXi::Chiffreur() {
  return FXi->ChiffreurDeSensibilite(FSensibiliteDonnees);
}

TXiClientServeur_::TXiClientServeur_(const TypeDescriptionContenu& ADescription)
    : TImplemente(ADescription) {
  // A field named Ident counts only when its type is exactly uint32_t; otherwise FChampIdent stays
  // null.
  const TInfoChamp* ident = InfosChamps()->GetInfoChamp(u"Ident");
  if (ident && ident->TypeInfo() == &TypeInfoDe<uint32_t>()) {
    FChampIdent = ident;
    FPositionIdent = ident->Offset();
  }
}

void TXiClientServeur_::ApresConstruction() {
  // Mode 1 asks for a unique view and mode 2 for a non-unique one. With another mode FVueIdent
  // stays null, and the Ident methods then answer 0 or an empty list.
  if (const int32_t mode = ModeVueIdent(); mode == 1 || mode == 2)
    FVueIdent = CreerVueIdent(mode == 1);
  // One comparer per sensitivity, made at the first field that needs it and shared by the
  // following ones.
  IPtr<IComparateurNonType> normal;
  IPtr<IComparateurNonType> sensible;
  // The registry gives every record a comparer of its fields, which would order the ciphered
  // bytes: ciphered strings always get the table's.
  for (const TInfoChamp* champ : InfosChamps()->GetListeChamps()) {
    auto* modifiable = const_cast<TInfoChamp*>(champ);
    if (champ->TypeInfo() == &TypeInfoDe<TypeChaineChiffree>()) {
      if (!normal)
        normal = CreerReference<IComparateurNonType, TComparateurChaineChiffreeXi>(
            this, TypeSensibiliteDonnees::SD_Normale);
      modifiable->SetComparateur(normal);
    } else if (champ->TypeInfo() == &TypeInfoDe<TypeChaineChiffreeSensible>()) {
      if (!sensible)
        sensible = CreerReference<IComparateurNonType, TComparateurChaineChiffreeXi>(
            this, TypeSensibiliteDonnees::SD_Sensible);
      modifiable->SetComparateur(sensible);
    }
  }
}

TIndexComparaison_* TXiClientServeur_::CreerVueSurCardinal(const TInfoChamp* AChamp, bool AUnique) {
  if (!AChamp) return nullptr;
  // The field's offset travels as the comparison's context.
  const auto comparer = [](void* AContexte, const void* A, const void* B, int32_t) {
    // The pointer carries the offset itself, not an address: it must not be dereferenced, and
    // there is nothing to free.
    const auto offset = reinterpret_cast<uintptr_t>(AContexte);
    uint32_t a;
    uint32_t b;
    // Copied with memcpy because nothing here guarantees that the field is aligned in the content.
    std::memcpy(&a, static_cast<const char*>(A) + offset, sizeof a);
    std::memcpy(&b, static_cast<const char*>(B) + offset, sizeof b);
    // Compared and not subtracted: 1 - 4000000000 wraps to 294967297, which would sort 1 after
    // 4000000000.
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  return Creer<TIndexComparaison_>(
      this, nullptr,
      TComparateurContenu_{comparer,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(AChamp->Offset()))},
      std::vector<const TInfoChamp*>{AChamp}, TAuxDeclIndex::ModeTousArticles(AUnique), nullptr);
}

uint32_t TXiClientServeur_::IdentDeContenu(const void* AContenu) const {
  // The test is on the view, not on the field: a table that has an Ident field but asked for no
  // view also answers 0.
  if (!FVueIdent) return 0;
  uint32_t ident;
  std::memcpy(&ident, static_cast<const char*>(AContenu) + FPositionIdent, sizeof ident);
  return ident;
}

void TXiClientServeur_::SetIdentContenu(void* AContenu, uint32_t AIdent) const {
  if (FVueIdent) std::memcpy(static_cast<char*>(AContenu) + FPositionIdent, &AIdent, sizeof AIdent);
}

// The view is searched with a whole content, so a temporary one is given the wanted Ident and
// serves as the model. The answer 0 means that no article was found.
uint32_t TXiClientServeur_::NumeroArticleParIdent(uint32_t AIdent) {
  if (!FVueIdent) return 0;
  void* tampon = AllouerBufferTmp(false);
  SetIdentContenu(tampon, AIdent);
  uint32_t numero = 0;
  try {
    numero = FVueIdent->Chercher(tampon);
  } catch (...) {
    // The buffer is given back on the failure path too, before the error goes on to the caller.
    LibererBufferTmp(tampon, false);
    throw;
  }
  LibererBufferTmp(tampon, false);
  return numero;
}

// 0 covers several cases: no such article, an article whose Ident is 0, or a table without Ident
// view.
uint32_t TXiClientServeur_::IdentParNumeroArticle(uint32_t ANumero) const {
  const void* contenu = ContenuArticle(this, ANumero);
  return contenu ? IdentDeContenu(contenu) : 0;
}

// 0 stands for "no article" and passes through without a search. In a table without Ident view, a
// non-zero Ident raises, since the lookup answers 0.
uint32_t TXiClientServeur_::NumeroArticleParIdentExistant(uint32_t AIdent) {
  if (AIdent == 0) return 0;
  const uint32_t numero = NumeroArticleParIdent(AIdent);
  if (numero == 0) throw EExceptionArticleInexistant(this, AIdent);
  return numero;
}

uint32_t TXiClientServeur_::IdentParNumeroArticleExistant(uint32_t ANumero) const {
  if (ANumero == 0) return 0;
  const uint32_t ident = IdentParNumeroArticle(ANumero);
  // An article that exists but whose Ident is 0 raises as well, because the two cases give the
  // same answer above.
  if (ident == 0) throw EExceptionArticleInexistant(this, ANumero);
  return ident;
}

uint32_t TXiClientServeur_::IdentSuivant() {
  // An open transaction level saves the counter before it changes.
  Materialiser();
  // Incremented before it is returned: from 7 the answer is 8, and from the initial 0 it is 1,
  // which keeps 0 free to mean "none".
  return ++FDernierIdent;
}

// The value is taken as given, without comparing it to the Idents in the table; the next
// IdentSuivant answers AIdent + 1. The counter is saved first, as in IdentSuivant, so that a
// rollback restores it.
void TXiClientServeur_::SetDernierIdent(uint32_t AIdent) {
  Materialiser();
  FDernierIdent = AIdent;
}

std::vector<uint32_t> TXiClientServeur_::NumerosParIdent() {
  return FVueIdent ? FVueIdent->TousLesNumeros() : std::vector<uint32_t>();
}

bool TXiClientServeur_::Modifier(uint32_t ANumero, void* AContenu) {
  // Runs before the choice of path, so a refusal raises with its precise reason whether or not a
  // persistence is attached.
  VerifierModification(ANumero, AContenu);
  if (FPersistance) return FPersistance->ModifierArticle(ANumero, AContenu);
  // The option is needed here: with omcAucune a changed reference would be refused even when its
  // new value is valid. A remaining false, such as a refusal by the base table, becomes an
  // exception.
  if (!ModifierArticleControle(ANumero, AContenu, omcVerifierReferences))
    throw EExceptionModificationImpossible(u"Erreur : modification de l'article impossible");
  return true;
}

bool TXiClientServeur_::Supprimer(std::span<const uint32_t> ANumeros) {
  // The check covers the whole list before anything is deleted, so one held article refuses the
  // entire request.
  VerifierSuppression(ANumeros);
  if (FPersistance) return FPersistance->SupprimerArticles(ANumeros);
  return TCustomXi::SupprimerArticles(ANumeros);
}

bool TXiClientServeur_::ModifierArticleControle(uint32_t ANumero, const void* AContenu,
                                                TypeOptionsModificationCS AOptions) {
  // The base is reached only when the control accepts. The call must stay qualified: this class's
  // own ModifierArticle comes back here, and an unqualified call would recurse without end.
  return ControlerModification(ANumero, AContenu, AOptions) &&
         TCustomXi::ModifierArticle(ANumero, AContenu);
}

bool TXiClientServeur_::ControlerModification(uint32_t ANumero, const void* AContenu,
                                              TypeOptionsModificationCS AOptions) {
  const void* stocke = ContenuArticle(this, ANumero);
  // Without a stored article there is nothing to compare, so the answer is left to the base
  // modification.
  if (!stocke) return true;
  for (const std::unique_ptr<TReferencement>& reference : FReferencements) {
    // An unchanged reference is not validated again, so an article whose reference has become
    // invalid can still have its other fields modified.
    if (reference->ValeurIdentique(AContenu, stocke)) continue;
    if (!(AOptions & omcVerifierReferences) || !reference->EstValide(AContenu)) return false;
  }
  // With a stored Ident of 12, a content carrying 13 is refused unless omcIdentModifiable is
  // given. Without Ident view both sides read 0 and the test passes.
  return (AOptions & omcIdentModifiable) || IdentDeContenu(stocke) == IdentDeContenu(AContenu);
}

// The raising counterpart of ControlerModification with omcVerifierReferences. It differs on an
// unknown number, which raises here and is accepted there.
void TXiClientServeur_::VerifierModification(uint32_t ANumero, const void* AContenu) {
  const void* stocke = ContenuArticle(this, ANumero);
  if (!stocke) throw EExceptionArticleInexistant(this, ANumero);
  // The invalid references are all gathered before raising, so that the exception lists them
  // together and not just the first.
  std::vector<TReferencement*> invalides;
  for (const std::unique_ptr<TReferencement>& reference : FReferencements)
    if (!reference->ValeurIdentique(AContenu, stocke) && !reference->EstValide(AContenu))
      invalides.push_back(reference.get());
  if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
  if (IdentDeContenu(stocke) != IdentDeContenu(AContenu))
    throw EExceptionModificationIdent(u"Tentative de modification d'un champ protégé (ident)");
}

void TXiClientServeur_::VerifierSuppression(std::span<const uint32_t> ANumeros) {
  if (ANumeros.empty()) return;
  if (ANumeros.size() == 1) {
    // Number 0 names no article and is skipped. An article that holds itself does not block its
    // own deletion, since Detenteurs leaves it out.
    if (ANumeros[0] != 0 && EstReference(ANumeros[0]))
      throw EExceptionReferencementArticleSurSuppression(this, ANumeros[0], FReferencants);
    return;
  }
  // Filled only when some reference reports itself as an auto-reference. Otherwise it stays empty,
  // and the first holder found refuses the deletion.
  std::unordered_set<uint32_t> supprimes;
  if (std::any_of(FReferencants.begin(), FReferencants.end(),
                  [](TReferencement* AReference) { return AReference->EstAutoReference(); }))
    supprimes.insert(ANumeros.begin(), ANumeros.end());
  // A holder is tolerated only if it belongs to this table and is being deleted too. If 5 holds 3
  // through a reference of this table, deleting 3 and 5 passes, while deleting 3 and 4 raises for
  // 3. The owner is tested first because a holder's number in another table is a slot of that
  // table: its 5 is not the 5 of this list.
  for (TReferencement* reference : FReferencants)
    for (uint32_t numero : ANumeros)
      for (uint32_t detenteur : Detenteurs(*reference, this, numero))
        if (reference->Owner() != this || !supprimes.contains(detenteur))
          throw EExceptionReferencementArticleSurSuppression(this, numero, FReferencants);
}

// Stops at the first reference that has a holder, whereas NombreReferences goes through them all.
bool TXiClientServeur_::EstReference(uint32_t ANumero) {
  return std::any_of(FReferencants.begin(), FReferencants.end(), [&](TReferencement* AReference) {
    return !Detenteurs(*AReference, this, ANumero).empty();
  });
}

int32_t TXiClientServeur_::NombreReferences(uint32_t ANumero) {
  size_t nombre = 0;
  // Counted per reference: an article that holds ANumero through two reference fields counts for
  // 2.
  for (TReferencement* reference : FReferencants)
    nombre += Detenteurs(*reference, this, ANumero).size();
  return static_cast<int32_t>(nombre);
}

// Answers false, without raising, when a reference field or the Ident differs from the stored
// article.
bool TXiClientServeur_::ModifierArticle(uint32_t ANumero, const void* AContenu) {
  return ModifierArticleControle(ANumero, AContenu, omcAucune);
}

bool TXiClientServeur_::VerifierValeurs(const void* AData, TInfosChamps* AChamps, int32_t ALimite) {
  if (!TCustomXi::VerifierValeurs(AData, AChamps, ALimite)) return false;
  const auto& champs = AChamps->GetListeChamps();
  // Only a positive limit below the field count applies: of 5 fields, a limit of 2 considers the
  // first two, while 0, a negative limit or 9 considers all 5.
  const size_t nombre =
      ALimite > 0 && static_cast<size_t>(ALimite) < champs.size() ? size_t(ALimite) : champs.size();
  const auto& options = OptionsLibrairies().xi;
  for (const std::unique_ptr<TReferencement>& reference : FReferencements) {
    const auto fin = champs.begin() + static_cast<ptrdiff_t>(nombre);
    // Fields are matched by name and not by address, since AChamps need not be the table's own
    // descriptions. A reference on a field that is not considered is not checked.
    if (std::find_if(champs.begin(), fin, [&](const TInfoChamp* AChamp) {
          return AChamp->NomChamp() == reference->Champ()->NomChamp();
        }) == fin)
      continue;
    if (reference->EstValide(AData)) continue;
    // The options are consulted only once EstValide has refused: each tolerates one cause, a
    // target number of 0 or an error of kind, and another cause refuses the values.
    if (options.autoriseZeroDansMasqueRecherche && reference->NumeroCible(AData) == 0) continue;
    const auto* impl = dynamic_cast<const TImplReferencement*>(reference.get());
    if (options.autoriseErreurGenreDansMasqueRecherche && impl && impl->ErreurGenre()) continue;
    return false;
  }
  return true;
}

// One name may give several fields, and each gets its own reference. A null entry is skipped
// without an error.
void TXiClientServeur_::DeclarerReferencement(StringView ANomChamp, TXiClientServeur_* ATableDest,
                                              bool ANullAutorise) {
  for (const TInfoChamp* champ : InfosChamps()->GetChamps(ANomChamp))
    if (champ)
      AjouterReferencement(
          std::make_unique<TReferencementSimple>(this, champ, ATableDest, ANullAutorise));
}

void TXiClientServeur_::DeclarerReferencementParGenre(const TTypeInfo& ATypeGenre,
                                                      StringView ANomChamp,
                                                      StringView ANomChampGenre,
                                                      bool ANullAutorise) {
  // A single kind field serves all the fields that ANomChamp gives. If it is null, no reference is
  // declared and nothing is raised.
  const TInfoChamp* champGenre = InfosChamps()->GetInfoChamp(ANomChampGenre);
  for (const TInfoChamp* champ : InfosChamps()->GetChamps(ANomChamp))
    if (champ && champGenre)
      AjouterReferencement(std::make_unique<TReferencementParGenre>(this, ATypeGenre, champ,
                                                                    champGenre, ANullAutorise));
}

// Has to come after DeclarerReferencementParGenre for the field. A simple reference on the same
// field does not count and ends in the second exception.
void TXiClientServeur_::DefinirGenresAutorises(StringView ANomChamp,
                                               std::span<const uint8_t> AGenres) {
  const TInfoChamp* champ = InfosChamps()->GetInfoChamp(ANomChamp);
  if (!champ) throw Exception(u"Reference champ invalide : " + String(ANomChamp));
  for (const std::unique_ptr<TReferencement>& reference : FReferencements) {
    auto* parGenre = dynamic_cast<TReferencementParGenre*>(reference.get());
    if (parGenre && reference->Champ() == champ) {
      parGenre->DefinirGenres(AGenres);
      return;
    }
  }
  throw Exception(u"Referencement non declare sur champ : " + String(ANomChamp));
}

void TXiClientServeur_::AjouterReferencement(std::unique_ptr<TReferencement> AReferencement) {
  // Stored before it is registered, so the table already owns it when the targets learn of it. The
  // reference is a separate heap object, so its address stays the same when the vector grows.
  FReferencements.push_back(std::move(AReferencement));
  FReferencements.back()->EnregistrerAupresDesCibles();
}

void TXiClientServeur_::AjouterReferencant(TReferencement* AReferencement) {
  // The pointer is not owned: the reference has to be withdrawn with RetirerReferencant before it
  // is destroyed, or the deletion checks would follow a dangling pointer.
  FReferencants.push_back(AReferencement);
}

void TXiClientServeur_::RetirerReferencant(TReferencement* AReferencement) {
  const auto trouve = std::find(FReferencants.begin(), FReferencants.end(), AReferencement);
  // Withdrawing a reference that is not listed has no effect.
  if (trouve != FReferencants.end()) FReferencants.erase(trouve);
}

TIndexComparaison_* TXiClientServeur_::VueSurChamps(std::span<const TInfoChamp* const> AChamps) {
  if (TIndexComparaison_* vue = TIndexComparaison_::ChercherIndexParChamps(this, AChamps))
    return vue;
  return TIndexComparaison_::CreerIndexInterne(
      this, TComparateurChamps::CreerDepuisInfosChamps(
                std::vector<const TInfoChamp*>(AChamps.begin(), AChamps.end())));
}

IPtr<IFournisseurChiffreurs> TXiClientServeur_::GetFournisseurChiffreurs() const {
  return Supports<IFournisseurChiffreurs>(FChiffreur);
}

void TXiClientServeur_::ChiffrerChaine(TypeChaineChiffree& AResultat, StringView ATexte) {
  // The temporary IPtr lives until the end of the statement, which keeps the cipher alive during
  // ChiffrerTexte.
  AResultat.FValeurChiffree =
      ChiffrerTexte(ATexte, ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Normale).get());
}

void TXiClientServeur_::ChiffrerChaineSensible(TypeChaineChiffreeSensible& AResultat,
                                               StringView ATexte) {
  AResultat.FValeurChiffree =
      ChiffrerTexte(ATexte, ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Sensible).get());
}

String TXiClientServeur_::DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AChaine) {
  // The sensitivity must match the one in ChiffrerChaineSensible, since the two use different
  // ciphers of the supplier.
  return DechiffrerTexte(AChaine.FValeurChiffree,
                         ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Sensible).get());
}

IPtr<IChiffreur> TXiClientServeur_::ChiffreurDeSensibilite(
    TypeSensibiliteDonnees ASensibilite) const {
  const IPtr<IFournisseurChiffreurs> fournisseur = GetFournisseurChiffreurs();
  // A table without a supplier of ciphers answers null, which the callers pass on as it is.
  if (!fournisseur) return nullptr;
  return ASensibilite == TypeSensibiliteDonnees::SD_Sensible ? fournisseur->ChiffreurSensible(false)
                                                             : fournisseur->ChiffreurNormal(false);
}

namespace {

String NomContexte(const TCustomXi* AContexte, StringView AEntete) {
  return AContexte ? Format(AEntete, {AContexte->ClassName()})
                   : String(u"Table obsolète et supprimée");
}

String TexteArticleInexistant(const TCustomXi* ATable) {
  return ATable ? Format(u"Article inexistant %s", {ATable->ClassName()})
                : String(u"Table inexistante");
}

// Nothing is raised: the failure is added to AErreurs under a heading that names the context, so
// the caller can go on converting and gather several.
void AjouterErreurConversion(IPtr<IResultat>& AErreurs, const TCustomXi* AContexte,
                             StringView AEntete, String ADetail) {
  const IPtr<IResultat> detail = CreerReference<IErreur, TErreur>(std::move(ADetail));
  AjouterSousEntete(detail.get(), AErreurs, [&] { return NomContexte(AContexte, AEntete); });
}

}  // namespace

uint32_t TXiClientServeur_::ConvertirIdentEnNumero(uint32_t AIdent, bool AObligatoire,
                                                   const TCustomXi* AContexte,
                                                   IPtr<IResultat>& AErreurs, bool AAvecDefaut,
                                                   uint32_t ADefaut) {
  // The cases are tried in this order. An Ident that is found gives its number; an optional 0
  // gives 0, even with a default; then comes the default, without an error. For an unknown Ident
  // 40, a default of 7 gives 7, and no default records an error and gives 0.
  if (AIdent != 0)
    if (const uint32_t numero = NumeroArticleParIdent(AIdent)) return numero;
  if (AIdent == 0 && !AObligatoire) return 0;
  if (AAvecDefaut) return ADefaut;
  AjouterErreurConversion(
      AErreurs, AContexte, u"Erreur conversion désérialisation %s",
      Format(u"%s - IDENT = %d", {TexteArticleInexistant(this), static_cast<int64_t>(AIdent)}));
  return 0;
}

uint32_t TXiClientServeur_::ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero,
                                                   bool AObligatoire, const TCustomXi* AContexte,
                                                   IPtr<IResultat>& AErreurs, bool AAvecDefaut,
                                                   uint32_t ADefaut) {
  // The method is static so that ATable may be null: a non-zero number then takes the default or
  // is reported as a missing table.
  if (ANumero != 0 && ATable)
    if (const uint32_t ident = ATable->IdentParNumeroArticle(ANumero)) return ident;
  if (ANumero == 0 && !AObligatoire) return 0;
  if (AAvecDefaut) return ADefaut;
  AjouterErreurConversion(
      AErreurs, AContexte, u"Erreur conversion sérialisation %s",
      Format(u"%s - Numero = %d", {TexteArticleInexistant(ATable), static_cast<int64_t>(ANumero)}));
  return 0;
}

std::unique_ptr<TSauvegardeXi> TXiClientServeur_::Sauvegarder() const {
  // The base's saved state is moved into the larger structure, which adds the counter to it.
  auto sauvegarde =
      std::make_unique<TSauvegardeXiClientServeur>(std::move(*TCustomXi::Sauvegarder()));
  sauvegarde->DernierIdent = FDernierIdent;
  return sauvegarde;
}

void TXiClientServeur_::CopierEtat(const TSauvegardeXi& ASource) {
  TCustomXi::CopierEtat(ASource);
  // The cast is not checked at run time: ASource has to be a state made by Sauvegarder of this
  // class, not a plain TSauvegardeXi.
  FDernierIdent = static_cast<const TSauvegardeXiClientServeur&>(ASource).DernierIdent;
}
