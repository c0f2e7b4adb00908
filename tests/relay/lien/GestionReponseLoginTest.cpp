/*
 * Checks what the relay does with the answer to a login: move the machine to a state or cut the
 * connection, and which message to show first. The answer is fired through the login manager's
 * event, as a subscriber would hear it, and the fake machine and fake message sink write into one
 * log that is compared line by line. The fakes share the reconnection information with the
 * reaction, so the log also shows the flag as it stood at the moment of each call.
 */
#include "relay/lien/GestionReponseLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"

namespace {

// Writes what the reaction asks of the machine and of the consoles into one log.
class TMachineVevezoEssai final : public TMachineAEtatsBase<IMachineAEtatsVevezo> {
 public:
  KZ_CLASSE(TMachineVevezoEssai, TObjetInterfacable)
  TMachineVevezoEssai(std::vector<std::string>& AJournal, IPtr<IInformationsMachineAEtats> AInfos)
      : TMachineAEtatsBase(nullptr, std::move(AInfos), nullptr), FJournal(AJournal) {}
  bool ExecuterEtape() override { return true; }
  bool GetVersionComplete() override { return true; }
  // Reads the reconnection flag during the call, not afterwards: a reaction that changed it only
  // after moving the machine would write the old value and fail the comparison.
  void ChangerEtat(TypeEtatMachineVevezo AEtat) override {
    FJournal.push_back("etat " + EnUtf8(IdentifiantValeur(AEtat)) + " reconnexion " +
                       (GetInformations()->ReconnexionActive() ? "oui" : "non"));
  }
  TypeEtatMachineVevezo GetEtat() override { return DeconnecteDuServeur; }
  // Same reading of the flag at the time of the cut: "non" proves that automatic reconnection was
  // switched off before the connection went down.
  void CouperConnexion() override {
    FJournal.push_back(std::string("coupure reconnexion ") +
                       (GetInformations()->ReconnexionActive() ? "oui" : "non"));
  }

 private:
  std::vector<std::string>& FJournal;
};

class TMessagesEssai final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TMessagesEssai, TObjetInterfacable)
  explicit TMessagesEssai(std::vector<std::string>& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  void AfficherMessageSuivant(TypeGenreMessageReseau, bool) override {}
  bool MessageEnAttente() override { return false; }
  // These three values are the same for all the messages of the table, so they are checked here
  // and only the text and title go to the log.
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override {
    EXPECT_EQ(AInfos.Numero, 1);
    EXPECT_EQ(AInfos.AdresseIpServeur, u"");
    EXPECT_EQ(AInfos.PortTCPServeur, 0);
    FJournal.push_back("message " + EnUtf8(AInfos.StrMessage) + " | " + EnUtf8(AInfos.StrTitre));
  }

 private:
  std::vector<std::string>& FJournal;
};

}  // namespace

TEST(GestionReponseLoginVevezo, EachAnswerMovesTheMachineAndTellsTheConsoles) {
  // Unknown login, wrong password and insufficient rights share this one text, so the user is not
  // told which of them occurred.
  const std::string incorrect =
      "message Votre identifiant ou votre mot de passe est incorrect.\r\nPour information, la "
      "saisie du mot de passe doit respecter les minuscules et majuscules. | Accès à la base "
      "impossible !";
  // The expected lines are in order: a message precedes the cut or the change of state. The value
  // 7, given by number, and RRL_TokenAuthExpire show no message and only bring the machine back to
  // ConnexionPrete.
  const struct {
    TypeResultatReponseLogin Resultat;
    std::vector<std::string> Attendu;
  } cas[] = {
      {RRL_LoginOk, {"etat Logue reconnexion oui"}},
      {RRL_LoginInconnu, {incorrect, "coupure reconnexion non"}},
      {RRL_MotDePasseIncorrect, {incorrect, "coupure reconnexion non"}},
      {RRL_DroitsInsuffisants, {incorrect, "coupure reconnexion non"}},
      {RRL_ConnexionRefusee,
       {"message Vous n'avez pas l'autorisation de vous connecter dans ce mode ! | ",
        "etat ConnexionPrete reconnexion oui"}},
      {RRL_UtilisateurDesactive,
       {"message Votre compte a été désactivé. | ", "coupure reconnexion non"}},
      {static_cast<TypeResultatReponseLogin>(7), {"etat ConnexionPrete reconnexion oui"}},
      {RRL_TokenAuthExpire, {"etat ConnexionPrete reconnexion oui"}},
  };
  for (const auto& c : cas) {
    std::vector<std::string> journal;
    const auto manager =
        CreerReference<IManagerGestionnairesLoginClient, TManagerGestionnairesLoginClient>(nullptr);
    const auto infos =
        CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
    // Starts the flag off for a successful login and on for the other answers. The "oui" after
    // RRL_LoginOk and the "non" before a cut can then only come from the reaction, while "oui"
    // with ConnexionPrete shows that the flag was left on.
    infos->SetReconnexionAutomatique(c.Resultat != RRL_LoginOk);
    {
      // Held only to the end of this block, while the manager lives on: the second firing below
      // therefore finds the event without this subscriber.
      const auto reponse = CreerReference<IGestionReponseLogin, TGestionReponseLoginVevezo>(
          manager, infos, CreerReference<IGestionMessagesEvenementsReseau, TMessagesEssai>(journal),
          CreerReference<IMachineAEtatsVevezo, TMachineVevezoEssai>(journal, infos));
      manager->GetGestionEvenementsLogin()
          ->GetInvocateurs()
          .GetInvocateur<TEvenementReponseLoginClient>()
          ->GetInvocateur()(1, 2, TypeStatutConnexion::DemandeInvite,
                            TypeStatutConnexion::AutoriseModif, false, c.Resultat, u"");
    }
    EXPECT_EQ(journal, c.Attendu) << static_cast<int>(c.Resultat);
    // Released, the reaction no longer hears the answers.
    journal.clear();
    manager->GetGestionEvenementsLogin()
        ->GetInvocateurs()
        .GetInvocateur<TEvenementReponseLoginClient>()
        ->GetInvocateur()(1, 2, TypeStatutConnexion::DemandeInvite,
                          TypeStatutConnexion::AutoriseModif, false, c.Resultat, u"");
    EXPECT_TRUE(journal.empty());
  }
}
