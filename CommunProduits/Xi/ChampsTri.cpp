#include "CommunProduits/Xi/ChampsTri.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Conteneurs/MergeSort.h"
#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"

namespace {

using TChamp = TInfoChamp;

const TChamp* ChampNomme(TCustomXi* ATable, StringView ANom) {
  const TChamp* champ = ATable->InfosChamps()->GetInfoChamp(ANom);
  if (!champ)
    throw EExceptionErreurCreationIndex(
        Format(u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI "
               u"non renseignées ! : ",
               {ANom}));
  return champ;
}

// A field of the size and kind the derived field writes.
const TChamp* ChampEntier(TCustomXi* ATable, StringView ANom) {
  const TChamp* champ = ChampNomme(ATable, ANom);
  if (champ->TypeKind() != TypeGenre::tkInteger || champ->Size() != 4)
    throw EExceptionErreurCreationIndex(Format(
        u"Erreur lors de la création de l'index : le champ \"%s\" n'est pas un entier", {ANom}));
  return champ;
}

const TChamp* ChampBooleen(TCustomXi* ATable, StringView ANom) {
  const TChamp* champ = ChampNomme(ATable, ANom);
  if (champ->TypeInfo() != &TypeInfoDe<bool>())
    throw EExceptionErreurCreationIndex(Format(
        u"Erreur lors de la création de l'index : le champ \"%s\" n'est pas un booléen", {ANom}));
  return champ;
}

uint32_t LireCardinal(const void* AContenu, int32_t AOffset) {
  uint32_t valeur;
  std::memcpy(&valeur, static_cast<const char*>(AContenu) + AOffset, sizeof(valeur));
  return valeur;
}

// Frees a scratch content on every exit.
class TTamponTable {
 public:
  explicit TTamponTable(TCustomXi* ATable)
      : FTable(ATable), FTampon(ATable->AllouerBufferTmp(true)) {}
  ~TTamponTable() { FTable->LibererBufferTmp(FTampon, true); }
  TTamponTable(const TTamponTable&) = delete;
  TTamponTable& operator=(const TTamponTable&) = delete;
  void* get() const { return FTampon; }

 private:
  TCustomXi* FTable;
  void* FTampon;
};

}  // namespace

std::vector<uint32_t> TrierNumerosParComparaison(TCustomXi* ATable,
                                                 std::span<const uint32_t> ANumeros,
                                                 const TComparaisonContenus& AComparaison,
                                                 const TFonctionArticle& AFiltre,
                                                 bool ADedoublonner) {
  std::vector<uint32_t> numeros;
  for (uint32_t numero : ANumeros)
    if (ATable->ArticleExiste(numero) &&
        (!AFiltre || AFiltre(numero, ATable->ContenuNumero(numero))))
      numeros.push_back(numero);
  const auto nombre = static_cast<int32_t>(numeros.size());
  TMergeSort<uint32_t>::Trier(
      numeros.data(), nombre - 1,
      [&](uint32_t A, uint32_t B) {
        if (A == B) return 0;
        const int r = AComparaison(ATable->ContenuNumero(A), ATable->ContenuNumero(B));
        return r != 0 ? r : (A < B ? -1 : 1);
      },
      0, nombre);
  if (ADedoublonner) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

TChampTri::TChampTri(TCustomXi* ATable, const TChamp* AChampRang, TComparaisonContenus AComparaison)
    : TImplemente(true),
      FTable(ATable),
      FChampRang(AChampRang),
      FComparaison(std::move(AComparaison)) {}

int32_t TChampTri::Rang(const void* AContenu) const {
  return static_cast<int32_t>(LireCardinal(AContenu, FChampRang->Offset()));
}

void TChampTri::Recalculer() {
  const int32_t nombre = FTable->NombreArticles();
  if (nombre <= 1) return;
  const bool ordreValable = static_cast<int32_t>(FOrdre.size()) == nombre &&
                            std::all_of(FOrdre.begin(), FOrdre.end(), [&](uint32_t ANumero) {
                              return FTable->ArticleExiste(ANumero);
                            });
  if (!ordreValable) FOrdre = FTable->GetNumerosArticles();
  bool juste = true;
  for (size_t i = 1; i < FOrdre.size() && juste; ++i) {
    const void* a = FTable->ContenuNumero(FOrdre[i - 1]);
    const void* b = FTable->ContenuNumero(FOrdre[i]);
    const int r = Comparer(a, b);
    juste = Rang(a) < Rang(b) && (r < 0 || (r == 0 && FOrdre[i - 1] < FOrdre[i]));
  }
  if (!juste) {
    FOrdre = TrierNumerosParComparaison(
        FTable, FOrdre, [this](const void* A, const void* B) { return Comparer(A, B); }, nullptr,
        false);
    const TTamponTable tampon(FTable);
    for (size_t i = 0; i < FOrdre.size(); ++i) {
      FTable->LireArticle(FOrdre[i], tampon.get());
      const auto rang = static_cast<int32_t>(i + 1);
      std::memcpy(FChampRang->Adresse(tampon.get()), &rang, sizeof(rang));
      FTable->ModifierArticle(FOrdre[i], tampon.get());
    }
  }
  ApresRecalcul();
}

TChampTriAvecParente::TChampTriAvecParente(TCustomXi* ATable, const TChamp* AChampRang,
                                           const TChamp* AChampParent,
                                           TComparaisonContenus AComparaisonFreres)
    : TChampTri(ATable, AChampRang, nullptr),
      FComparaisonFreres(std::move(AComparaisonFreres)),
      FOffsetParent(AChampParent->Offset()) {}

uint32_t TChampTriAvecParente::ParentDe(const void* AContenu) const {
  return LireCardinal(AContenu, FOffsetParent);
}

void TChampTriAvecParente::Ancetres(const void* AContenu, TypeListe<uint32_t>& AChaine) {
  AChaine.Vider();
  AChaine.Ajouter(TCustomXi::NumeroDeContenu(AContenu));
  for (uint32_t parent = ParentDe(AContenu);
       parent != 0 && !AChaine.Contient(parent) && FTable->ArticleExiste(parent);
       parent = ParentDe(FTable->ContenuNumero(parent)))
    AChaine.Ajouter(parent);
}

int TChampTriAvecParente::Comparer(const void* A, const void* B) {
  if (ParentDe(A) == ParentDe(B)) return FComparaisonFreres(A, B);
  Ancetres(A, FAncetresA);
  if (FAncetresA.Contient(TCustomXi::NumeroDeContenu(B))) return 1;
  Ancetres(B, FAncetresB);
  if (FAncetresB.Contient(TCustomXi::NumeroDeContenu(A))) return -1;
  int32_t i = FAncetresA.Nombre - 1;
  int32_t j = FAncetresB.Nombre - 1;
  while (i >= 0 && j >= 0 && FAncetresA.GetItem(i) == FAncetresB.GetItem(j)) {
    --i;
    --j;
  }
  if (i < 0 || j < 0) return 0;
  const uint32_t x = FAncetresA.GetItem(i);
  const uint32_t y = FAncetresB.GetItem(j);
  const int r = FComparaisonFreres(FTable->ContenuNumero(x), FTable->ContenuNumero(y));
  return r != 0 ? r : (x < y ? -1 : 1);
}

void TChampTriAvecParente::ApresRecalcul() {
  FAncetresA.Vider();
  FAncetresB.Vider();
}

TCalculChampBool::TCalculChampBool(TCustomXi* ATable, const TChamp* AChampBool,
                                   TFonctionArticle ACalcul)
    : TImplemente(true), FTable(ATable), FChampBool(AChampBool), FCalcul(std::move(ACalcul)) {}

void TCalculChampBool::MettreAJour(uint32_t ANumero) {
  const void* contenu = FTable->ContenuNumero(ANumero);
  const bool valeur = FCalcul(ANumero, contenu);
  if (valeur == FChampBool->GetBoolean(contenu)) return;
  FTable->LireArticle(ANumero, FTampon);
  FChampBool->SetBoolean(FTampon, valeur);
  FTable->ModifierArticle(ANumero, FTampon);
}

void TCalculChampBool::Recalculer() {
  const TTamponTable tampon(FTable);
  FTampon = tampon.get();
  for (uint32_t numero : FTable->GetNumerosArticles()) MettreAJour(numero);
  FTampon = nullptr;
}

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(TCustomXi* ATable,
                                                         const TChamp* AChampBool,
                                                         const TChamp* AChampParent,
                                                         TFonctionArticle ACalcul)
    : TCalculChampBool(ATable, AChampBool, std::move(ACalcul)), FChampParent(AChampParent) {}

void TCalculChampBoolAvecParente::Recalculer() {
  const std::vector<uint32_t> numeros = FTable->GetNumerosArticles();
  if (numeros.empty()) return;
  const uint32_t base = FTable->BaseNumeros();
  std::vector<bool> visites(numeros.back() - base, false);
  const TTamponTable tampon(FTable);
  FTampon = tampon.get();
  std::vector<uint32_t> chemin;
  for (uint32_t numero : numeros) {
    // Climb through the ancestors not yet visited, then update from the topmost down. Marking on
    // the way up ends a cycle.
    for (uint32_t n = numero; n != 0 && FTable->ArticleExiste(n) && !visites[n - base - 1];
         n = LireCardinal(FTable->ContenuNumero(n), FChampParent->Offset())) {
      visites[n - base - 1] = true;
      chemin.push_back(n);
    }
    for (auto it = chemin.rbegin(); it != chemin.rend(); ++it) MettreAJour(*it);
    chemin.clear();
  }
  FTampon = nullptr;
}

IPtr<IChampTri> CreerChampTri(TCustomXi* ATable, StringView AChampRang,
                              TComparaisonContenus AComparaison) {
  return CreerReference<IChampTri, TChampTri>(ATable, ChampEntier(ATable, AChampRang),
                                              std::move(AComparaison));
}

IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, StringView AChampRang,
                                         StringView AChampParent,
                                         TComparaisonContenus AComparaison) {
  return CreerReference<IChampTri, TChampTriAvecParente>(ATable, ChampEntier(ATable, AChampRang),
                                                         ChampEntier(ATable, AChampParent),
                                                         std::move(AComparaison));
}

IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, StringView AChampBool,
                                         TFonctionArticle ACalcul) {
  return CreerReference<IMajChampBool, TCalculChampBool>(ATable, ChampBooleen(ATable, AChampBool),
                                                         std::move(ACalcul));
}

IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, StringView AChampBool,
                                                    StringView AChampParent,
                                                    TFonctionArticle ACalcul) {
  return CreerReference<IMajChampBool, TCalculChampBoolAvecParente>(
      ATable, ChampBooleen(ATable, AChampBool), ChampEntier(ATable, AChampParent),
      std::move(ACalcul));
}
