// A one-user change that the stand-in main server notifies to the relay's replica, from its send
// until the replica's table shows it, both ends in this process over a real local socket under a
// session key (the relay's link of role 4, the main server's endpoint of roles 3 and 8), the
// replica loaded from 10^3 users. Beside it, in the same run: a plain round trip of the batch's
// bytes over a Unix stream pair, the echo in another process as the main server is, and the
// replica's apply of the same batch measured alone. The bound is 1.5 x (round trip + apply): the
// notification goes one way, but its receipt wakes the relay's loop as an answer would, and the
// half-again leaves room for framing, ciphering and the dispatch, as the calls' aim does
// (bench_appels). Counters: p50_us, p99_us; paire_p50_us, application_p50_us; x_objectif, p50 over
// the bound (at most 1 when met); octets_lot.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "bench/BancReplique.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/NotificationsCommandes.h"
#include "relay/utilisateurs/SecretAuthentification.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/MesuresAppels.h"
#include "tools/serveur-principal/NotificationsServeurPrincipal.h"

namespace {

using THorlogeNotification = std::chrono::steady_clock;

double UsNotification(THorlogeNotification::duration ADuree) {
  return std::chrono::duration<double, std::micro>(ADuree).count();
}

// The interlocutor that ALien reaches whose roles hold AMasque.
IPtr<IInterlocuteur> ImageDeRoles(TInterlocuteur& ALien, int32_t AMasque) {
  for (const IPtr<IInterlocuteur>& interlocuteur : ALien.GetInterlocuteursAccessibles())
    if (interlocuteur->EstImage() && (interlocuteur->GetRoles() & AMasque) == AMasque)
      return interlocuteur;
  return nullptr;
}

void BM_NotificationUtilisateur(benchmark::State& AEtat) {
  BancReplique::Initialiser();
  ModuleCommunication.Initialiser();
  constexpr uint32_t kUtilisateurs = 1000;
  // One for the process: its end stops the application's idle services for good.
  static const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  static int numero = 0;
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, attente, nullptr);
  const String tube =
      u"\\\\.\\pipe\\Morvane\\Banc\\Notification\\" + DepuisUtf8(std::to_string(++numero));
  const auto principal = CreerReference<TInterlocuteurServiceCommunication>(
      3 | 8,
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          attente, tube, fabrique, 17, 0x40080003, 0),
      nullptr, false, nullptr, nullptr);
  TBaseServeurPrincipal base(kUtilisateurs);
  TJournalServeurPrincipal journal;
  std::optional<TServicesServeurPrincipal> services;
  services.emplace(principal->GetListeProxies(), base, journal);
  principal->ActiverConnecteur(true);
  const auto lien = CreerReference<TInterlocuteurServiceCommunication>(
      4,
      CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          attente, tube, fabrique, 17, 0xC0000000, 0),
      nullptr, false, nullptr, nullptr);
  lien->ActiverConnecteur(true);
  AttendreQue(attente, [&] { return ImageDeRoles(*lien, 8) && ImageDeRoles(*principal, 4); });
  const IPtr<IInterlocuteur> image = ImageDeRoles(*lien, 8);
  const TBytes cle(32, 0x2B);
  DefinirCleCanalOuErreur(ImageDeRoles(*principal, 4), cle);
  DefinirCleCanalOuErreur(image, cle);
  TGestionnaireInvocateursMultiplesCS parent;
  image->ChargerProxies(&parent);
  const auto interlocuteurs =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     interlocuteurs);
  interlocuteurs->Publier(IPtr<IInterlocuteur>(lien.get()));
  {
    const auto gestion = CreerReference<TGestionBaseUtilisateurs>(
        InformationApplicationEssai(),
        CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
            TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                           nullptr, nullptr, nullptr,
                                                           CreerReference<TEchangeurSecretEssai>()),
            TypeProduitMorvane::PKW_QOV, uint8_t{2}),
        nullptr);
    gestion->RechargerReplique(image);
    const TBytes empreinte = EmpreinteEmpreinteLogin(u"login500");
    TXiUtilisateur& source = *base.Xi().Utilisateur;
    TXiUtilisateur& replique = *gestion->GetBaseXiUTI()->Utilisateur;
    const uint32_t numeroSource = source.NumeroDepuisEmpreinteEmpreinteLogin(empreinte);
    const uint32_t numeroReplique = replique.NumeroDepuisEmpreinteEmpreinteLogin(empreinte);
    const TGUID cible = services->RecupBaseUtilisateurs->Cible();
    TNetBase& net = *gestion->GetNetBaseUTI();
    std::vector<double> notifications, applications;
    size_t octetsLot = 0;
    int64_t rang = 0;
    for (auto _ : AEtat) {
      AEtat.PauseTiming();
      TypeUtilisateur contenu;
      source.LireArticle(numeroSource, contenu);
      const String attendu = u"nom" + DepuisUtf8(std::to_string(++rang));
      contenu.Nom = attendu;
      source.ModifierArticle(numeroSource, &contenu);
      const TBytes lot = LotCommande(
          base, *CreerReference<TCommandeModificationArticleElementaire>(
                    TableNetServeurPrincipal(base, u"Utilisateur"),
                    TCommandeModificationArticleElementaire::kModeModification, numeroSource));
      octetsLot = lot.size();
      AEtat.ResumeTiming();
      auto debut = THorlogeNotification::now();
      NotifierLot(*principal, cible, base, lot);
      AttendreQue(attente, [&] { return replique.Contenu(numeroReplique)->Nom == attendu; });
      notifications.push_back(UsNotification(THorlogeNotification::now() - debut));
      debut = THorlogeNotification::now();
      net.GetLectureEcritureCommandes()->LireCommandes(lot, net.GestionnaireCommandes(), false);
      applications.push_back(UsNotification(THorlogeNotification::now() - debut));
    }
    const TStatistiques notification = Statistiques(notifications);
    const TStatistiques application = Statistiques(applications);
    const TStatistiques paire = Statistiques(
        PingPongBrut(false, octetsLot, int(std::min<size_t>(notifications.size(), 2000)), true));
    AEtat.counters["p50_us"] = notification.P50Us;
    AEtat.counters["p99_us"] = notification.P99Us;
    AEtat.counters["paire_p50_us"] = paire.P50Us;
    AEtat.counters["application_p50_us"] = application.P50Us;
    AEtat.counters["x_objectif"] = notification.P50Us / (1.5 * (paire.P50Us + application.P50Us));
    AEtat.counters["octets_lot"] = double(octetsLot);
    gestion->LibererBase();
  }
  image->DechargerProxies(&parent);
  interlocuteurs->Vider();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  services.reset();
  for (const auto& interlocuteur : {lien, principal}) {
    const IPtr<IConnecteurInterlocuteur> connecteur = interlocuteur->GetConnecteur();
    interlocuteur->Fermer();
    if (const auto service = Supports<IConnecteurServiceCommunication>(connecteur))
      service->Detacher();
  }
}
BENCHMARK(BM_NotificationUtilisateur)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
