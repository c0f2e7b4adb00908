/*
 * Keeps a tree of numbered articles in a map and, apart from it, the list of numbers on display,
 * which gives the ranks. Changes to the tree are made first and announced to the registered
 * handler afterwards, so the handler sees the new state. Adding or deploying an article does not
 * touch the display list: the test sets it itself. The selection is held as article numbers and
 * turned into ranks when it is handed to the selection manager.
 */
#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"

#include <algorithm>

TInterfaceurMemoire::~TInterfaceurMemoire() {
  // The fields are still alive in the destructor's body, so the handler can still query the
  // adapter.
  if (FSurDestruction) FSurDestruction(this);
}

uint32_t TInterfaceurMemoire::Ajouter(uint32_t APere) {
  // Numbers start at 1 and are not reused, even after Vider, which leaves FDernier alone; 0 stays
  // free to mean no article.
  const uint32_t numero = ++FDernier;
  FArticles[numero].Pere = APere;
  // A non-zero parent must already exist, since at() throws on an unknown number.
  if (APere != 0) FArticles.at(APere).Fils.push_back(numero);
  Annoncer({numero}, mlAjout);
  return numero;
}

void TInterfaceurMemoire::Modifier(uint32_t ANumero) { Annoncer({ANumero}, mlModification); }

void TInterfaceurMemoire::Supprimer(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> supprimes;
  for (const uint32_t numero : ANumeros) {
    if (!ArticleExiste(numero)) continue;
    // The whole list is gathered before anything is erased, because Descendants reads the child
    // lists.
    supprimes.push_back(numero);
    Descendants(numero, supprimes);
  }
  for (const uint32_t numero : supprimes) {
    const auto article = FArticles.find(numero);
    // A child given along with its parent is listed twice; the second time it is already gone.
    if (article == FArticles.end()) continue;
    // The parent may have been erased earlier in this same loop, or be 0 for a root.
    if (const auto pere = FArticles.find(article->second.Pere); pere != FArticles.end())
      std::erase(pere->second.Fils, numero);
    FArticles.erase(article);
    std::erase(FAffichage, numero);
  }
  Annoncer(supprimes, mlSuppression);
}

void TInterfaceurMemoire::Vider() {
  FArticles.clear();
  FAffichage.clear();
  Annoncer({}, mlVidage);
}

void TInterfaceurMemoire::Annoncer(const std::vector<uint32_t>& ANumeros, int32_t AKind) {
  if (!FSurModification) return;
  // The handler gets the index of the last number, not a count: three numbers give 2, and emptying
  // gives -1. The pointer is good only during the call, as Ajouter and Modifier pass a temporary
  // vector.
  const int32_t high = AKind == mlVidage ? -1 : static_cast<int32_t>(ANumeros.size()) - 1;
  FSurModification(ANumeros.data(), high, AKind);
}

// Depth first, without the article itself: if 1 has children 2 and 3, and 2 has child 4, the
// result for 1 is 2, 4, 3. It appends, so Supprimer can gather several subtrees in one list.
void TInterfaceurMemoire::Descendants(uint32_t ANumero, std::vector<uint32_t>& ANumeros) const {
  const auto article = FArticles.find(ANumero);
  if (article == FArticles.end()) return;
  for (const uint32_t fils : article->second.Fils) {
    ANumeros.push_back(fils);
    Descendants(fils, ANumeros);
  }
}

uint32_t TInterfaceurMemoire::ArticleAuRang(uint32_t ARang) const {
  // Ranks count from 1, so 0 can mean "none" both here and in RangDe.
  return ARang >= 1 && ARang <= FAffichage.size() ? FAffichage[ARang - 1] : 0;
}

uint32_t TInterfaceurMemoire::RangDe(uint32_t ANumero) const {
  const auto position = std::find(FAffichage.begin(), FAffichage.end(), ANumero);
  return position == FAffichage.end() ? 0
                                      : static_cast<uint32_t>(position - FAffichage.begin()) + 1;
}

void TInterfaceurMemoire::GetSensTris(int8_t& ASens1, int8_t& ASens2) {
  ASens1 = FSens1;
  ASens2 = FSens2;
}

void TInterfaceurMemoire::SetSensTris(int8_t ASens1, int8_t ASens2) {
  FSens1 = ASens1;
  FSens2 = ASens2;
}

void TInterfaceurMemoire::GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) {
  AColonne1 = FColonne1;
  AColonne2 = FColonne2;
}

void TInterfaceurMemoire::SetColonnesTris(int32_t AColonne1, int32_t AColonne2) {
  FColonne1 = AColonne1;
  FColonne2 = AColonne2;
}

bool TInterfaceurMemoire::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  if (!FArborescent || !ArticleExiste(ANumero)) return false;
  int32_t niveau = 1;
  // A root is at level 1 and each ancestor adds one: a grandchild gets level 3 and passes 4 as the
  // next argument.
  for (uint32_t pere = GetPere(ANumero); pere != 0; pere = GetPere(pere)) ++niveau;
  AInfosCumul =
      TypeInfoCumul::CreateLevel(FArticles.at(ANumero).Deploye, niveau, niveau + 1, dcLigne);
  // Set after the assignment above, which replaces the whole structure.
  AInfosCumul.NumeroArticle = ANumero;
  return true;
}

bool TInterfaceurMemoire::DeployerArticle(uint32_t ANumero, bool ADeployer, bool&,
                                          std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  const auto article = FArticles.find(ANumero);
  // True is kept for a real change of state: an unknown article or one already in the wanted state
  // gives false.
  if (article == FArticles.end() || article->second.Deploye == ADeployer) return false;
  article->second.Deploye = ADeployer;
  return true;
}

bool TInterfaceurMemoire::DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                                          bool& ASelectionDonnee,
                                          std::vector<uint32_t>& ARangsSelection) {
  bool change = false;
  // The call stands left of || so that it runs for each number; the other way round, the first
  // change would stop the later ones.
  for (const uint32_t numero : ANumeros)
    change = DeployerArticle(numero, ADeployer, ASelectionDonnee, ARangsSelection) || change;
  return change;
}

bool TInterfaceurMemoire::DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                                       std::vector<uint32_t>& ARangsSelection) {
  std::vector<uint32_t> numeros;
  for (const auto& [numero, article] : FArticles) numeros.push_back(numero);
  return DeployerNumeros(numeros, ADeployer, ASelectionDonnee, ARangsSelection);
}

bool TInterfaceurMemoire::EstToutDeploye() {
  if (FArticles.empty()) return false;
  return std::all_of(FArticles.begin(), FArticles.end(), [](const auto& AArticle) {
    // Articles without children do not count against the answer, so a tree of lone roots is fully
    // deployed, while an empty one is not.
    return AArticle.second.Fils.empty() || AArticle.second.Deploye;
  });
}

void TInterfaceurMemoire::GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero,
                                  bool ADirectsSeulement, bool ATrier) {
  ANumeros.clear();
  const auto article = FArticles.find(ANumero);
  if (article == FArticles.end()) return;
  if (ADirectsSeulement)
    ANumeros = article->second.Fils;
  else
    Descendants(ANumero, ANumeros);
  if (!ATrier) return;
  // Sorting is by display rank, so articles not displayed are dropped first. With children 2, 3, 4
  // and display 4, 1, 2, the result is 4, 2.
  std::erase_if(ANumeros, [this](uint32_t ANumeroFils) { return RangDe(ANumeroFils) == 0; });
  std::sort(ANumeros.begin(), ANumeros.end(),
            [this](uint32_t A, uint32_t B) { return RangDe(A) < RangDe(B); });
}

uint32_t TInterfaceurMemoire::GetPere(uint32_t ANumero) {
  const auto article = FArticles.find(ANumero);
  return article == FArticles.end() ? 0 : article->second.Pere;
}

bool TInterfaceurMemoire::AFils(uint32_t ANumero) {
  const auto article = FArticles.find(ANumero);
  return article != FArticles.end() && !article->second.Fils.empty();
}

void TInterfaceurMemoire::SetSurModification(TSurModificationListe AGestionnaire) {
  FSurModification = AGestionnaire;
}

void TInterfaceurMemoire::SetSurDestruction(TSurDestructionInterfaceur AGestionnaire) {
  FSurDestruction = AGestionnaire;
}

void TInterfaceurMemoire::SetSurListeColonnes(TSurListeColonnes AGestionnaire) {
  FSurListeColonnes = AGestionnaire;
}

void TInterfaceurMemoire::SetDrawControlManager(const IPtr<IDrawControlManager>& AManager) {
  FDrawControlManager = AManager;
}

void TInterfaceurMemoire::RemplacerSelection(const std::vector<uint32_t>& ARangs) {
  FSelection.clear();
  for (const uint32_t rang : ARangs) AjouterSelection(rang);
}

void TInterfaceurMemoire::AjouterSelection(uint32_t ARang) {
  const uint32_t numero = ArticleAuRang(ARang);
  // A rank outside the display gives 0 and is ignored, as is an article already selected.
  if (numero != 0 && std::find(FSelection.begin(), FSelection.end(), numero) == FSelection.end())
    FSelection.push_back(numero);
}

void TInterfaceurMemoire::RetirerSelection(uint32_t ARang) {
  // An invalid rank gives 0, which AjouterSelection never stores, so nothing is removed.
  std::erase(FSelection, ArticleAuRang(ARang));
}

void TInterfaceurMemoire::ReappliquerSelection() {
  // Deletions leave their numbers in the selection until this point.
  std::erase_if(FSelection, [this](uint32_t ANumero) { return !ArticleExiste(ANumero); });
  if (!FSelectionManager) return;
  std::vector<uint32_t> rangs;
  // Selected articles that are not displayed stay selected but are not sent. Ranks follow the
  // order of selection: with display 3, 1, 2 and selection 1, 3, the manager gets 2, 1.
  for (const uint32_t numero : FSelection)
    if (const uint32_t rang = RangDe(numero); rang != 0) rangs.push_back(rang);
  FSelectionManager->SetSelection(rangs);
}

void TInterfaceurMemoire::SetSelectionManager(const IPtr<ISelectionManagerListe>& AManager) {
  FSelectionManager = AManager;
}
