#include "relay/securite/TableIPPosteConnecte.h"

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

template <class T>
int Signe(const T& A, const T& B) {
  return A < B ? -1 : (B < A ? 1 : 0);
}

int ComparerMachines(StringView A, StringView B) {
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A, B) - CSTR_EQUAL;
}

// An order: its own field (none for the main order), then the address, then the machine. A level
// above 0 compares that many keys only.
template <auto Champ>
int ComparerEntrees(void*, const void* APremier, const void* ASecond, int32_t ANiveau) {
  const auto& a = *static_cast<const TypeIPPosteConnecte*>(APremier);
  const auto& b = *static_cast<const TypeIPPosteConnecte*>(ASecond);
  int32_t cles = 0;
  const auto suffisant = [&] { return ANiveau > 0 && ++cles >= ANiveau; };
  if constexpr (Champ != nullptr) {
    if (const int r = Signe(a.*Champ, b.*Champ); r != 0 || suffisant()) return r;
  }
  if (const int r = ComparerAdressesIp(a.IP, b.IP); r != 0 || suffisant()) return r;
  return ComparerMachines(a.IdentifiantMachine, b.IdentifiantMachine);
}

int ComparerEvenements(void*, const void* APremier, const void* ASecond, int32_t) {
  return ComparerChainesLocale(
             LOCALE_USER_DEFAULT, NORM_IGNORECASE,
             static_cast<const TypeBlackListageCSEvenement*>(APremier)->NomEvenement,
             static_cast<const TypeBlackListageCSEvenement*>(ASecond)->NomEvenement) -
         CSTR_EQUAL;
}

TIndexComparaison_* DeclarerOrdre(TCustomXi* ATable, bool AUnique,
                                  int (*AComparaison)(void*, const void*, const void*, int32_t)) {
  return Creer<TIndexComparaison_>(ATable, nullptr, TComparateurContenu_{AComparaison, nullptr},
                                   std::vector<const TInfoChamp*>{},
                                   TAuxDeclIndex::ModeTousArticles(AUnique), nullptr);
}

}  // namespace

TXiIPPosteConnecte::TXiIPPosteConnecte()
    : FPrincipal(DeclarerOrdre(this, true, &ComparerEntrees<nullptr>)),
      FAge(DeclarerOrdre(this, false,
                         &ComparerEntrees<&TypeIPPosteConnecte::TickcountDernierEvenement>)),
      FEtat(DeclarerOrdre(this, false, &ComparerEntrees<&TypeIPPosteConnecte::EnBlackListe>)),
      FSuspensions(
          DeclarerOrdre(this, false, &ComparerEntrees<&TypeIPPosteConnecte::NombreSuspension>)) {}

uint32_t TXiIPPosteConnecte::Chercher(const TBytes& AIp, StringView AIdentifiantMachine) {
  const TypeIPPosteConnecte cle{.IP = AIp, .IdentifiantMachine = String(AIdentifiantMachine)};
  return FPrincipal->Chercher(&cle);
}

TypeIPPosteConnecte TXiIPPosteConnecte::LireOuErreur(uint32_t ANumero) const {
  TypeIPPosteConnecte entree;
  if (!LireArticle(ANumero, entree)) throw EExceptionArticleInexistant(this, ANumero);
  return entree;
}

uint32_t TXiIPPosteConnecte::PlusAncien() {
  return FAge->Nombre() == 0 ? 0 : FAge->NumeroAuRang(1);  // ranks count from 1
}

std::vector<uint32_t> TXiIPPosteConnecte::NumerosParAge() { return FAge->TousLesNumeros(); }

std::vector<uint32_t> TXiIPPosteConnecte::NumerosSuspendus() {
  TypeIPPosteConnecte cle;
  cle.EnBlackListe = true;
  return FEtat->ChercherTous(&cle, 1);
}

TArrayIPsPosteConnecte TXiIPPosteConnecte::Lister() {
  TArrayIPsPosteConnecte entrees;
  for (uint32_t numero : FPrincipal->TousLesNumeros()) entrees.push_back(*Contenu(numero));
  return entrees;
}

TXiBlackListageCSEvenement::TXiBlackListageCSEvenement()
    : FParNom(DeclarerOrdre(this, true, &ComparerEvenements)) {}

uint32_t TXiBlackListageCSEvenement::Chercher(StringView ANom,
                                              TypeBlackListageCSEvenement& AEvenement) {
  const TypeBlackListageCSEvenement cle{.NomEvenement = String(ANom)};
  const uint32_t numero = FParNom->Chercher(&cle);
  if (numero != 0) LireArticle(numero, AEvenement);
  return numero;
}

void TXiBlackListageCSEvenement::Declarer(const TypeBlackListageCSEvenement& AEvenement) {
  TypeBlackListageCSEvenement existant;
  if (const uint32_t numero = Chercher(AEvenement.NomEvenement, existant); numero != 0)
    ModifierArticle(numero, AEvenement);
  else
    AjouterArticle(AEvenement);
}
