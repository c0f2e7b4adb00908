#include "CommunProduits/Xi/IndexComparaison.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Conteneurs/MergeSort.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

namespace {

template <class V>
int Signe(V A, V B) {
  return A < B ? -1 : (B < A ? 1 : 0);
}

int ComparerParChamps(void* AContexte, const void* A, const void* B, int32_t ALevel) {
  return static_cast<const TComparateurChamps*>(AContexte)->ComparerArticles(A, B, ALevel);
}

}  // namespace

void ModeIndexDepuisFiltre(TCustomXi* ATable, StringView AFiltre, bool AUnique,
                           TProcModeIndex_& AMode,
                           std::unique_ptr<TFiltreChampBool>& AFiltreObjet) {
  const TypeModeIndexation m = AUnique ? modeUnique : modeNonUnique;
  AFiltreObjet.reset();
  if (AFiltre.empty()) {
    AMode = TAuxDeclIndex::ModeTousArticles(AUnique);
    return;
  }
  const bool inverse = AFiltre.front() == u'!';
  if (inverse) AFiltre.remove_prefix(1);
  const TInfoChamp* champ = ATable->InfosChamps()->GetInfoChamp(AFiltre);
  if (!champ || champ->TypeInfo() != &TypeInfoDe<bool>())
    throw EExceptionErreurCreationIndex(
        Format(u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI "
               u"non renseignées ! : ",
               {AFiltre}));
  AFiltreObjet = inverse ? std::make_unique<TFiltreChampBool>(champ->Offset(), m, modeNonIndexe)
                         : std::make_unique<TFiltreChampBool>(champ->Offset(), modeNonIndexe, m);
  AMode = AFiltreObjet->Mode();
}

TIndexComparaison_::TListeTrieeParNumeros::TListeTrieeParNumeros(TIndexComparaison_* AIndex)
    : BTreeSet(DegreSysteme, {[](void* AContexte, uint32_t A, uint32_t B) {
                                return static_cast<TIndexComparaison_*>(AContexte)->OrdreNumeros(A,
                                                                                                 B);
                              },
                              AIndex}),
      FIndex(AIndex) {}

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable,
                                       std::unique_ptr<TComparateurChamps> AComparateurChamps,
                                       TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre)
    : TIndexXi(ATable, nullptr, {&ComparerParChamps, AComparateurChamps.get()}),
      FChamps(AComparateurChamps->GetChamps()) {
  FObjetPossede = std::move(AComparateurChamps);
  Initialiser(AMode, std::move(AFiltre));
}

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable,
                                       std::unique_ptr<TObjetDecrit> AObjetPossede,
                                       TComparateurContenu_ AComparaison,
                                       std::vector<const TInfoChamp*> AChamps,
                                       TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre)
    : TIndexXi(ATable, std::move(AObjetPossede), AComparaison), FChamps(std::move(AChamps)) {
  Initialiser(AMode, std::move(AFiltre));
}

TIndexComparaison_::~TIndexComparaison_() = default;

void TIndexComparaison_::Initialiser(TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre) {
  FModeIndex = AMode;
  FFiltre = std::move(AFiltre);
  FNumerosTries = std::make_unique<TListeTrieeParNumeros>(this);
  FNumerosEnAttente = std::make_unique<BTreeSet>();
  FTable->AjouterHook(this);
  Remplir();
}

void TIndexComparaison_::Remplir() {
  for (uint32_t numero : FTable->GetNumerosArticles()) FNumerosEnAttente->Add(numero);
  Placer();
  if (OptionsLibrairies().xi.verifindexes) VerifierOrdre();
}

bool TIndexComparaison_::EstConstant() const {
  return FModeIndex.Fonction == &TAuxDeclIndex::DeclIndexUnique ||
         FModeIndex.Fonction == &TAuxDeclIndex::DeclIndexNonUnique;
}

bool TIndexComparaison_::EstUnique() const {
  return FModeIndex.Fonction == &TAuxDeclIndex::DeclIndexUnique;
}

bool TIndexComparaison_::Appartient(const void* AContenu) const {
  return EstConstant() || FModeIndex(AContenu) != modeNonIndexe;
}

int TIndexComparaison_::OrdreContenus(const void* AContenuA, uint32_t ANumeroA,
                                      TypeModeIndexation AModeA, const void* AContenuB,
                                      uint32_t ANumeroB, TypeModeIndexation AModeB) const {
  if (const int r = FComparateur(AContenuA, AContenuB, 0)) return r;
  if (const int r = Signe(AModeA, AModeB)) return r;
  return Signe(ANumeroA, ANumeroB);
}

int TIndexComparaison_::OrdreNumeros(uint32_t A, uint32_t B) const {
  const void* a = Contenu(A);
  const void* b = Contenu(B);
  return OrdreContenus(a, A, FModeIndex(a), b, B, FModeIndex(b));
}

LeafNodeRef TIndexComparaison_::ChercherPlace(const void* AContenu, TypeModeIndexation AMode,
                                              uint32_t ANumero, bool& ADoublon) const {
  ADoublon = false;
  return FNumerosTries->FindRef([&](uint32_t AStocke) {
    const void* stocke = Contenu(AStocke);
    int r = FComparateur(stocke, AContenu, 0);
    if (r != 0) return r;
    const TypeModeIndexation mode = FModeIndex(stocke);
    if (mode == AMode && mode == modeUnique) ADoublon = true;
    r = Signe(mode, AMode);
    return r != 0 ? r : Signe(AStocke, ANumero);
  });
}

void TIndexComparaison_::Ranger() {
  if (FNumerosEnAttente->Count() == 0) return;
  const bool verifier = OptionsLibrairies().xi.verifindexes;
  if (verifier) VerifierOrdre();
  if (FNumerosEnAttente->Count() == 1)
    Placer();
  else
    RangerEnBloc();
  if (verifier) VerifierOrdre();
}

void TIndexComparaison_::Placer() {
  for (uint32_t numero : FNumerosEnAttente->GetItems())
    if (Appartient(Contenu(numero))) FNumerosTries->Add(numero);
  FNumerosEnAttente->Clear();
}

void TIndexComparaison_::RangerEnBloc() {
  std::vector<TArticleXi_*> articles;
  for (uint32_t numero : FNumerosEnAttente->GetItems())
    if (Appartient(Contenu(numero))) articles.push_back(FTable->GetArticle(numero, gaNil));
  FNumerosEnAttente->Clear();
  auto ordreArticles = [this](TArticleXi_* A, TArticleXi_* B) {
    const void* a = FTable->AdresseContenu(A);
    const void* b = FTable->AdresseContenu(B);
    return OrdreContenus(a, A->FNumero, FModeIndex(a), b, B->FNumero, FModeIndex(b));
  };
  const auto nombre = static_cast<int32_t>(articles.size());
  TMergeSort<TArticleXi_*>::Trier(articles.data(), nombre - 1, ordreArticles, 0, nombre);
  // Once a place is found at the very end, every later article goes there without searching.
  bool enFin = FNumerosTries->Count() == 0;
  for (TArticleXi_* article : articles) {
    LeafNodeRef curseur;
    if (enFin) {
      curseur = FNumerosTries->FindLastRefForInsert();
    } else {
      bool doublon;
      const void* contenu = FTable->AdresseContenu(article);
      curseur = ChercherPlace(contenu, FModeIndex(contenu), article->FNumero, doublon);
      enFin = curseur.IsMaxElem();
    }
    FNumerosTries->InsererA(article->FNumero, curseur);
  }
}

void TIndexComparaison_::VerifierOrdre() {
  if (FNumerosTries->Count() < 2) return;
  LeafNodeRef curseur = FNumerosTries->FindNThElementNodeRef(1);
  uint32_t a = curseur.Value();
  while (curseur.Next()) {
    const uint32_t b = curseur.Value();
    const void* ca = Contenu(a);
    const void* cb = Contenu(b);
    const int r = FComparateur(ca, cb, 0);
    if (r > 0) throw Exception(u"Erreur de tri !");
    if (r == 0) {
      const TypeModeIndexation ma = FModeIndex(ca);
      const TypeModeIndexation mb = FModeIndex(cb);
      if (ma > mb) throw Exception(u"Erreur de tri (mode indexation) !");
      if (ma == modeUnique && mb == modeUnique) throw Exception(u"Erreur de tri (doublon) !");
      if (ma == modeNonUnique && mb == modeNonUnique && a > b)
        throw Exception(u"Erreur de tri (numéros articles sur tri non unique)");
    }
    a = b;
  }
}

int32_t TIndexComparaison_::Nombre() {
  Ranger();
  return FNumerosTries->Count();
}

std::vector<uint32_t> TIndexComparaison_::TousLesNumeros() {
  Ranger();
  return FNumerosTries->GetItems();
}

uint32_t TIndexComparaison_::NumeroAuRang(int32_t ARang) {
  Ranger();
  return FNumerosTries->FindNThElement(ARang);
}

int32_t TIndexComparaison_::RangDe(uint32_t ANumero) {
  Ranger();
  if (FNumeroCache != 0 && FMarqueCache == FNbModifications) {
    if (ANumero == FNumeroCache) return FRangCache;
    LeafNodeRef suivant = FCurseurCache;
    if (suivant.Next() && suivant.Value() == ANumero) {
      FCurseurCache = suivant;
      FNumeroCache = ANumero;
      return ++FRangCache;
    }
  }
  if (FTable->ArticleExiste(ANumero)) {
    const LeafNodeRef curseur = FNumerosTries->FindNodeRef(ANumero);
    if (curseur.found) {
      FRangCache = curseur.GetOrder(FNumerosTries->Count());
      FCurseurCache = curseur;
      FNumeroCache = ANumero;
      FMarqueCache = FNbModifications;
      return FRangCache;
    }
  }
  FNumeroCache = 0;
  return 0;
}

void TIndexComparaison_::Premier(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque,
                                 uint32_t& ANumero) {
  Ranger();
  ACurseur = FNumerosTries->FindNThElementNodeRef(1);
  AMarque = FNbModifications;
  ANumero = ACurseur.Value();
  ARang = ANumero ? 1 : 0;
}

void TIndexComparaison_::Suivant(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque,
                                 uint32_t& ANumero) {
  Ranger();
  auto fin = [&] {
    ARang = 0;
    ANumero = 0;
  };
  if (ANumero == 0) return fin();
  if (AMarque != FNbModifications) {
    AMarque = FNbModifications;
    ACurseur = FNumerosTries->FindNThElementNodeRef(ARang);
    if (!ACurseur.IsValid() || ACurseur.Value() != ANumero) {
      // The previous article moved: the walk goes on right after its new place, and ends when
      // it left the index or moved towards the start.
      const int32_t nouveau = RangDe(ANumero);
      if (nouveau == 0 || nouveau <= ARang) return fin();
      ARang = nouveau + 1;
      ACurseur = FNumerosTries->FindNThElementNodeRef(ARang);
      if (!ACurseur.IsValid()) return fin();
      ANumero = ACurseur.Value();
      return;
    }
  }
  if (!ACurseur.Next()) return fin();
  ++ARang;
  ANumero = ACurseur.Value();
}

bool TIndexComparaison_::LocaliserCle(const void* AKey, int32_t ALevel, LeafNodeRef& ACurseur) {
  Ranger();
  bool egal = false;
  // An equal article counts as lying above the key: the search ends on the first place not
  // below it.
  ACurseur = FNumerosTries->FindRef([&](uint32_t AStocke) {
    const int r = FComparateur(Contenu(AStocke), AKey, ALevel);
    if (r != 0) return r;
    egal = true;
    return 1;
  });
  if (!egal) return false;
  ACurseur.NextRealRef();
  while (ACurseur.IsValid() && FComparateur(Contenu(ACurseur.Value()), AKey, ALevel) < 0)
    ACurseur.Next();
  return ACurseur.IsValid() && FComparateur(Contenu(ACurseur.Value()), AKey, ALevel) == 0;
}

int32_t TIndexComparaison_::CompterEgaux(const void* AKey, int32_t ALevel, LeafNodeRef& ACurseur) {
  if (!LocaliserCle(AKey, ALevel, ACurseur)) return 0;
  int32_t nombre = 1;
  LeafNodeRef curseur = ACurseur;
  while (curseur.Next() && FComparateur(Contenu(curseur.Value()), AKey, ALevel) == 0) ++nombre;
  return nombre;
}

std::vector<uint32_t> TIndexComparaison_::ChercherTous(const void* AKey, int32_t ALevel) {
  std::vector<uint32_t> numeros;
  LeafNodeRef curseur;
  const int32_t nombre = CompterEgaux(AKey, ALevel, curseur);
  for (int32_t i = 0; i < nombre; ++i, curseur.Next()) numeros.push_back(curseur.Value());
  return numeros;
}

int32_t TIndexComparaison_::NbEgaux(const void* AKey, int32_t ALevel) {
  LeafNodeRef curseur;
  return CompterEgaux(AKey, ALevel, curseur);
}

uint32_t TIndexComparaison_::Chercher(const void* AKey, int32_t ALevel) {
  LeafNodeRef curseur;
  return LocaliserCle(AKey, ALevel, curseur) ? curseur.Value() : 0;
}

std::vector<TArticleXi_*> TIndexComparaison_::ArticlesEgaux(const void* AKey, int32_t ALevel) {
  std::vector<TArticleXi_*> articles;
  for (uint32_t numero : ChercherTous(AKey, ALevel))
    articles.push_back(FTable->GetArticle(numero, gaNil));
  return articles;
}

std::vector<uint32_t> TIndexComparaison_::TrierNumeros(std::span<const uint32_t> ANumeros,
                                                       bool ADedoublonner) {
  std::vector<uint32_t> numeros;
  for (uint32_t numero : ANumeros)
    if (FTable->ArticleExiste(numero) && FModeIndex(Contenu(numero)) != modeNonIndexe)
      numeros.push_back(numero);
  const auto nombre = static_cast<int32_t>(numeros.size());
  TMergeSort<uint32_t>::Trier(
      numeros.data(), nombre - 1,
      [this](uint32_t A, uint32_t B) { return A == B ? 0 : OrdreNumeros(A, B); }, 0, nombre);
  if (ADedoublonner) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

TIndexComparaison_* TIndexComparaison_::ChercherIndexParChamps(
    TCustomXi* ATable, std::span<const TInfoChamp* const> AChamps) {
  TIndexComparaison_* nonUnique = nullptr;
  const size_t k = AChamps.size();
  for (THookXi* hook : ATable->Hooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook);
    if (!index || !index->EstConstant() || index->FChamps.size() < k) continue;
    const bool memesChamps =
        std::all_of(index->FChamps.begin(), index->FChamps.begin() + static_cast<ptrdiff_t>(k),
                    [&](const TInfoChamp* AChamp) {
                      return std::find(AChamps.begin(), AChamps.end(), AChamp) != AChamps.end();
                    });
    if (!memesChamps) continue;
    if (index->EstUnique()) return index;
    if (!nonUnique) nonUnique = index;
  }
  return nonUnique;
}

TIndexComparaison_* TIndexComparaison_::CreerIndexInterne(
    TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateurChamps) {
  return Creer<TIndexComparaisonInterne>(ATable, std::move(AComparateurChamps),
                                         TAuxDeclIndex::ModeTousArticles(false), nullptr);
}

bool TIndexComparaison_::AvantAjout(uint32_t ANumero, const void* AContenu) {
  FModeNouveau = FModeIndex(AContenu);
  if (FModeNouveau != modeUnique) return true;
  Ranger();
  bool doublon;
  const LeafNodeRef place = ChercherPlace(AContenu, modeUnique, ANumero, doublon);
  if (doublon) return false;
  FCurseurInsertion = place;
  FNumeroInsertion = ANumero;
  FMarqueInsertion = FNbModifications;
  return true;
}

void TIndexComparaison_::ApresAjout(uint32_t ANumero) {
  switch (FModeNouveau) {
    case modeUnique:
      if (ANumero == FNumeroInsertion && FMarqueInsertion == FNbModifications)
        FNumerosTries->InsererA(ANumero, FCurseurInsertion);
      else
        FNumerosTries->Add(ANumero);
      if (OptionsLibrairies().xi.verifindexes) VerifierOrdre();
      break;
    case modeNonUnique:
      FNumerosEnAttente->Add(ANumero);
      break;
    case modeNonIndexe:
      break;
  }
}

void TIndexComparaison_::PreparerRetrait(uint32_t ANumero, TypeModeIndexation AModeAncien) {
  switch (AModeAncien) {
    case modeNonIndexe:
      FRangAncien = 0;
      FActionAncien = 2;
      break;
    case modeUnique:
      FRangAncien = RangDe(ANumero);
      FActionAncien = 3;
      break;
    case modeNonUnique:
      if (FNumerosEnAttente->Contains(ANumero)) {
        FActionAncien = 1;
      } else {
        FRangAncien = RangDe(ANumero);
        FActionAncien = 3;
      }
      break;
  }
}

bool TIndexComparaison_::AvantModification(uint32_t ANumero, const void* AAncienContenu,
                                           const void* ANouveauContenu) {
  FActionAncien = 0;
  FModeNouveau = FModeIndex(ANouveauContenu);
  const TypeModeIndexation modeAncien = FModeIndex(AAncienContenu);
  if (modeAncien == FModeNouveau &&
      (FModeNouveau == modeNonIndexe || FComparateur(AAncienContenu, ANouveauContenu, 0) == 0))
    return true;
  PreparerRetrait(ANumero, modeAncien);
  if (FModeNouveau == modeUnique) {
    Ranger();
    bool doublon;
    const LeafNodeRef place = ChercherPlace(ANouveauContenu, modeUnique, ANumero, doublon);
    if (doublon) {
      FActionAncien = 0;
      return false;
    }
    FRangNouveau = place.GetOrder(FNumerosTries->Count());
    FFinDeFeuille = place.AfterLastElemFromInnerNode();
  }
  return true;
}

void TIndexComparaison_::ApresModification(uint32_t ANumero) {
  auto inserer = [&] {
    FNumerosTries->InsererA(
        ANumero, FNumerosTries->Racine()->FindNThRefForInsert(FRangNouveau, FFinDeFeuille));
  };
  switch (FActionAncien) {
    case 0:
      return;
    case 1:
      if (FModeNouveau == modeNonUnique) return;
      FNumerosEnAttente->Remove(ANumero);
      break;
    case 3:
      if (FModeNouveau == modeUnique) {
        if (FRangAncien < FRangNouveau) --FRangNouveau;
        FNumerosTries->RetirerA(ANumero, FNumerosTries->FindNThElementNodeRef(FRangAncien));
        inserer();
        if (OptionsLibrairies().xi.verifindexes) VerifierOrdre();
        return;
      }
      FNumerosTries->RetirerA(ANumero, FNumerosTries->FindNThElementNodeRef(FRangAncien));
      break;
    default:
      break;
  }
  if (FModeNouveau == modeUnique) {
    inserer();
    if (OptionsLibrairies().xi.verifindexes) VerifierOrdre();
  } else if (FModeNouveau == modeNonUnique) {
    FNumerosEnAttente->Add(ANumero);
  }
}

void TIndexComparaison_::Suppression(std::span<const uint32_t> ANumeros) {
  for (uint32_t numero : ANumeros)
    if (!FNumerosEnAttente->Remove(numero)) FNumerosTries->Remove(numero);
}

void TIndexComparaison_::Vidage() {
  FNumerosTries->Clear();
  FNumerosEnAttente->Clear();
}

std::unique_ptr<TObject> TIndexComparaison_::OuvrirTransactionHook() {
  FNumerosTries->InitTrans();
  FNumerosEnAttente->InitTrans();
  return nullptr;
}

void TIndexComparaison_::AnnulerTransactionHook(TObject*) {
  FNumerosTries->Rollback();
  FNumerosEnAttente->Rollback();
}

void TIndexComparaison_::ValiderTransactionHook(TObject*) {
  FNumerosTries->Commit();
  FNumerosEnAttente->Commit();
}

bool TIndexComparaison_::CorrigerDoublon(void* AContenu) {
  const auto champ = std::find_if(FChamps.begin(), FChamps.end(), [](const TInfoChamp* AChamp) {
    return AChamp && AChamp->TypeKind() == TypeGenre::tkUString;
  });
  if (champ == FChamps.end()) return false;
  auto* valeur = static_cast<String*>((*champ)->Adresse(AContenu));
  for (int essai = 0; essai < 5; ++essai) {
    const size_t point = valeur->rfind(u'.');
    valeur->insert(point == String::npos ? valeur->size() : point, u"_dupl");
    if (Chercher(AContenu) == 0) return true;
  }
  return false;
}

TCurseurRecherche::TCurseurRecherche(TIndexComparaison_* AIndex, const void* AKey, int32_t ALevel)
    : FIndex(AIndex), FKey(AKey), FLevel(ALevel) {
  if (FIndex->LocaliserCle(AKey, ALevel, FCurseur)) {
    FNumero = FCurseur.Value();
    FRang = FCurseur.GetOrder(FIndex->NumerosTries().Count());
    FMarque = FIndex->NbModifications();
  }
}

bool TCurseurRecherche::CorrespondEncore(const void* AKey, int32_t ALevel) const {
  return FNumero != 0 &&
         FIndex->Comparateur()(FIndex->Table()->ContenuNumero(FNumero), AKey, ALevel) == 0;
}

void TCurseurRecherche::Suivant() {
  if (FNumero == 0) return;
  FIndex->Suivant(FRang, FCurseur, FMarque, FNumero);
  if (!CorrespondEncore(FKey, FLevel)) FNumero = 0;
}
