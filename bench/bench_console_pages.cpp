// The console pages' tables against their own size and the plain ways to the same order, timed in
// the same run. The connected users' fill: 10,000 sessions under 50 relays against 1,000
// (x_objectif, aim at most 12: the fill sorts once, then adds each line with keyed lookups), and
// against std::sort of the same records on the list's two sort keys (x_tri, recorded). The UDP
// search: one discovery answer handled with 1,000 servers listed against 10 (x_objectif, aim at
// most 3: a keyed lookup and a row count, no rebuild). The event-journal viewer: a refresh with
// 10,000 events loaded and two new ones on the current page against a refresh with 20 loaded,
// pages of 20 events in both (x_objectif, aim at most 3: the scan stops at the first known event
// and no older page is read again; x_pages_500 and x_analyse_page, recorded, the same with pages
// of 500 and the share of the source's own parsing of that current page), and the opening of a journal page of 10,000 events against one of 1,000
// (x_objectif, aim at most 12: each event read once, one sort). The viewer's ms_grand and ms_petit,
// recorded, are the mean times of one larger and one smaller operation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "bench/BancAffichage.h"
#include "console/application/RechercheServeurParUDP.h"
#include "console/pages/FrameJournalEvenements.h"
#include "console/pages/TableAffUtilisateursConnectes.h"

namespace {

constexpr int32_t kRelaisBanc = 50;

class TServiceInfosBanc final : public TImplemente<TObjetInterfacable, IServiceInfosServeur> {
 public:
  TServiceInfosBanc() : TImplemente(true) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override {
    AServeurModeExclusif = false;
    ATableau = Sessions;
  }
  void DeconnecterClientConnecte(const TGUID&, TypeModeDeconnexionApplicatif) override {}
  void DemanderInfosClients(const TypeSessionsClients&) override {}
  void NombreClientsConnectes(int32_t&, int32_t&) override {}
  void GetModeExclusifServeur(bool&) override {}
  void SetNotifInfosClients(const IPtr<INotifInfosClients>&) override {}
  uint32_t GetIdentServeurDonnees() override { return 0; }

  TAffUtilisateurConnecteDynArray Sessions;
};

// ASessions users spread over the relays, each relay with its own direct record.
TAffUtilisateurConnecteDynArray SessionsBanc(int32_t ASessions) {
  TAffUtilisateurConnecteDynArray sessions;
  std::vector<TGUID> relais;
  for (int32_t r = 0; r < kRelaisBanc; ++r) {
    relais.push_back(NouveauGuid());
    TypeAffUtilisateurConnecte vevezo;
    vevezo.IdentifiantPasserelle = relais.back();
    vevezo.ConnexionDirecte = true;
    vevezo.GenreClient = TypeGenreApplicationVesk::GAI_Vevezo;
    vevezo.Poste = u"relais-" + DepuisUtf8(std::to_string(r));
    sessions.push_back(vevezo);
  }
  for (int32_t i = 0; i < ASessions; ++i) {
    TypeAffUtilisateurConnecte s;
    s.IdentifiantPasserelle = relais[static_cast<size_t>((i * 7) % kRelaisBanc)];
    s.IdSession = NouveauGuid();
    s.GenreClient = TypeGenreApplicationVesk::GAI_Client;
    s.Statut = TypeStatutConnexion::AutoriseModif;
    s.GenreUtilisateur = static_cast<uint8_t>(i % 3);
    s.StrIdentite = u"Utilisateur " + DepuisUtf8(std::to_string((i * 7919) % ASessions));
    s.Poste = u"poste-" + DepuisUtf8(std::to_string((i * 104729) % 977));
    sessions.push_back(s);
  }
  return sessions;
}

double ChronometrerRemplir(TServiceInfosBanc& AService) {
  auto* table = Creer<TAffichageListeUtilisateurConnecte>();
  table->SetColonnesTri(
      {TypeColonneUtilisateurConnecte::TCUC_Poste, TypeColonneUtilisateurConnecte::TCUC_NomUtil});
  const double temps = Chronometrer([&] { table->Remplir(&AService); });
  benchmark::DoNotOptimize(table->GetNombreLignes());
  Detruire(table);
  return temps;
}

void BM_RemplirUtilisateursConnectes(benchmark::State& AEtat) {
  auto grand = CreerReference<TServiceInfosBanc>();
  auto petit = CreerReference<TServiceInfosBanc>();
  grand->Sessions = SessionsBanc(10000);
  petit->Sessions = SessionsBanc(1000);
  double tempsGrand = 0, tempsPetit = 0, tempsTri = 0;
  for (auto _ : AEtat) {
    tempsGrand += ChronometrerRemplir(*grand);
    tempsPetit += ChronometrerRemplir(*petit);
    TAffUtilisateurConnecteDynArray copie = grand->Sessions;
    tempsTri += Chronometrer([&] {
      std::sort(copie.begin(), copie.end(),
                [](const TypeAffUtilisateurConnecte& A, const TypeAffUtilisateurConnecte& B) {
                  int resultat = 0;
                  ComparerChaines(A.Poste, B.Poste, resultat);
                  if (resultat == 0) ComparerChaines(A.StrIdentite, B.StrIdentite, resultat);
                  return resultat < 0;
                });
    });
    benchmark::DoNotOptimize(copie.data());
  }
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
  AEtat.counters["x_tri"] = tempsGrand / tempsTri;
}
BENCHMARK(BM_RemplirUtilisateursConnectes)->Unit(benchmark::kMillisecond);

// The search's list, which shows nothing.
class TVueRechercheBanc final : public IVueRechercheServeurParUDP {
 public:
  bool ServeurSelectionne(TXiServeurSignaleUDP::TypeCle&) override { return false; }
  void AfficherNombreServeurs(size_t ANombre) override { benchmark::DoNotOptimize(ANombre); }
  void Selectionner(int64_t) override {}
  void SignalerEchec(StringView) override {}
};

TAdresseSocket SourceBanc(int32_t ANumero) {
  TAdresseSocket adresse;
  adresse.Famille = kFamilleIPv4;
  adresse.DefinirPort(55200);
  const uint8_t octets[4] = {10, static_cast<uint8_t>(ANumero >> 16),
                             static_cast<uint8_t>(ANumero >> 8), static_cast<uint8_t>(ANumero)};
  std::copy(std::begin(octets), std::end(octets), adresse.OctetsIPv4());
  return adresse;
}

std::vector<uint8_t> ReponseBanc(int32_t ANumero) {
  TEnvoiHostServeurAncien relais;
  relais.FGenreProduit = TypeProduitMorvane::PKW_QOV;
  relais.FGenreApplication = TypeGenreApplicationVesk::GAI_Vevezo;
  relais.FVersion = TypeVersion{2026, 2, 6};
  relais.FStrVersion = u"2026.2.6";
  relais.FNomFichier = u"Base.vvz";
  relais.FHost = u"relais-" + DepuisUtf8(std::to_string((ANumero * 7919) % 1009));
  relais.FPortTCP = 49600;
  const std::string texte = relais.EnXml();
  return ConstruireCorpsVerifie(TBytes(texte.begin(), texte.end()));
}

// The time of the answers of AReponses, each from its server among the AServeurs listed.
double ChronometrerReponses(int32_t AServeurs, int32_t AReponses) {
  TVueRechercheBanc vue;
  TypeProduitsMorvane produits{TypeProduitMorvane::PKW_QOV};
  TypeGenresApplicationVesk genres{TypeGenreApplicationVesk::GAI_Vevezo};
  TRechercheServeurParUDP recherche(TypeParametresRechercheUDPClient::Create(55200), u"Banc", 3,
                                    produits, genres, vue);
  for (int32_t i = 0; i < AServeurs; ++i) recherche.TraiterReponse(ReponseBanc(i), SourceBanc(i));
  std::vector<std::vector<uint8_t>> reponses;
  for (int32_t i = 0; i < AReponses; ++i) reponses.push_back(ReponseBanc(i % AServeurs));
  const double temps = Chronometrer([&] {
    for (int32_t i = 0; i < AReponses; ++i)
      recherche.TraiterReponse(reponses[static_cast<size_t>(i)], SourceBanc(i % AServeurs));
  });
  benchmark::DoNotOptimize(recherche.Serveurs().Nombre());
  return temps;
}

void BM_ReponseRechercheUDP(benchmark::State& AEtat) {
  THorlogeManuelle horloge(5000000, 0);
  const TSubstitutionHorloge substitution(horloge);
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                     CreerInformationApplicationConsole());
  double tempsGrand = 0, tempsPetit = 0;
  for (auto _ : AEtat) {
    tempsGrand += ChronometrerReponses(1000, 200);
    tempsPetit += ChronometrerReponses(10, 200);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
}
BENCHMARK(BM_ReponseRechercheUDP)->Unit(benchmark::kMillisecond);

// Journal pages as texts, each parsed when asked, as a remote source's answer is.
class TSourceJournalBanc final : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
 public:
  TSourceJournalBanc() : TImplemente(true) {}
  IDocumentXml GetJournal(const String&, int32_t AIndiceJournal) override {
    if (AIndiceJournal < 0 || static_cast<size_t>(AIndiceJournal) >= Pages.size())
      return TXMLUtils::NouveauDocument();
    const std::string& texte = Pages[static_cast<size_t>(AIndiceJournal)];
    return TDocumentXml::Charger(
        std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  }
  IDocumentXml ExtraireJournal(const String&) override { return GetJournal({}, 0); }
  std::vector<std::string> Pages;
};

// A page of AEvenements events, one a minute back from ADebut (minutes before now), oldest first.
std::string PageBanc(double AMaintenant, int32_t AEvenements, int32_t ADebut, bool ASuivant) {
  std::string texte = "<ROOT>";
  if (ASuivant) texte += "<JOURNALSUIVANT>true</JOURNALSUIVANT>";
  texte += "<EVENTS>";
  const char* categories[] = {"HIST", "BASE", "SECURITE"};
  for (int32_t i = AEvenements - 1; i >= 0; --i) {
    const int32_t minute = ADebut + i;
    texte += "<EVENT><CATEGORIE>" + std::string(categories[minute % 3]) + "</CATEGORIE><STATUT>" +
             std::to_string(minute % 3) + "</STATUT><MESSAGE>Evenement " + std::to_string(minute) +
             "</MESSAGE><DATE>" +
             EnUtf8(DateHeureEnTexte(TDateTime(AMaintenant - minute / 1440.0), true)) +
             "</DATE></EVENT>";
  }
  return texte + "</EVENTS></ROOT>";
}

// The time of a refresh that finds two new events, with AEvenements loaded over pages of
// AParPage events; AAnalyse receives the time the source alone takes to parse that current page.
double ChronometrerRafraichir(int32_t AEvenements, int32_t AParPage, double& AAnalyse) {
  auto source = CreerReference<TSourceJournalBanc>();
  const double maintenant = Maintenant().Valeur;
  const int32_t pages = AEvenements / AParPage;
  for (int32_t p = 0; p < pages; ++p)
    source->Pages.push_back(PageBanc(maintenant, AParPage, 10 + p * AParPage, p + 1 < pages));
  auto* table =
      Creer<TTableAffEvenement>(IPtr<ISourceJournalEvenements>(source), u"", u"", nullptr);
  table->AfficherLesEvements(0, Maintenant().Valeur);
  // The current page with its two new events, the older ones as they were.
  std::string page0 = PageBanc(maintenant, AParPage + 2, 8, pages > 1);
  source->Pages[0] = page0;
  AAnalyse += Chronometrer([&] { benchmark::DoNotOptimize(source->GetJournal({}, 0)); });
  const double temps = Chronometrer([&] { table->Raffraichir(); });
  benchmark::DoNotOptimize(table->GetNombreLignes());
  Detruire(table);
  return temps;
}

// Both journals have pages of 20 events, so the ratio shows what the loaded events cost a refresh;
// x_pages_500 is the same 10,000 over pages of 500, whose current page the source parses whole at
// every refresh (x_analyse_page of that time), which no viewer can spare.
void BM_RafraichirJournal(benchmark::State& AEtat) {
  double tempsGrand = 0, tempsPetit = 0, tempsPages500 = 0, analyseGrand = 0, analysePetit = 0,
         analysePages500 = 0;
  for (auto _ : AEtat) {
    tempsGrand += ChronometrerRafraichir(10000, 20, analyseGrand);
    tempsPetit += ChronometrerRafraichir(20, 20, analysePetit);
    tempsPages500 += ChronometrerRafraichir(10000, 500, analysePages500);
  }
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
  AEtat.counters["x_pages_500"] = tempsPages500 / tempsPetit;
  AEtat.counters["x_analyse_page"] = analysePages500 / tempsPages500;
  AEtat.counters["ms_grand"] = tempsGrand * 1e3 / static_cast<double>(AEtat.iterations());
  AEtat.counters["ms_petit"] = tempsPetit * 1e3 / static_cast<double>(AEtat.iterations());
}
BENCHMARK(BM_RafraichirJournal)->Unit(benchmark::kMillisecond);

double ChronometrerOuvrirJournal(int32_t AEvenements) {
  auto source = CreerReference<TSourceJournalBanc>();
  source->Pages.push_back(PageBanc(Maintenant().Valeur, AEvenements, 0, false));
  auto* table =
      Creer<TTableAffEvenement>(IPtr<ISourceJournalEvenements>(source), u"", u"", nullptr);
  const double temps = Chronometrer([&] { table->AfficherLesPremiersEvenements(); });
  benchmark::DoNotOptimize(table->GetNombreLignes());
  Detruire(table);
  return temps;
}

void BM_OuvrirJournal(benchmark::State& AEtat) {
  double tempsGrand = 0, tempsPetit = 0;
  for (auto _ : AEtat) {
    tempsGrand += ChronometrerOuvrirJournal(10000);
    tempsPetit += ChronometrerOuvrirJournal(1000);
  }
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
  AEtat.counters["ms_grand"] = tempsGrand * 1e3 / static_cast<double>(AEtat.iterations());
  AEtat.counters["ms_petit"] = tempsPetit * 1e3 / static_cast<double>(AEtat.iterations());
}
BENCHMARK(BM_OuvrirJournal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
