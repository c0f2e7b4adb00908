#include "CommunProduits/Communication/Interlocuteurs/InvocateurNotificationInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

using namespace InterlocuteursEssai;

// An annex-data provider that fails.
class TGestionAnnexesEnEchec : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  KZ_CLASSE(TGestionAnnexesEnEchec, TObjetInterfacable)
  TGestionAnnexesEnEchec() : TImplemente(true) {}
  void EcrireDonneesAnnexes(IFormatter&, int32_t) override { throw Exception(u"session perdue"); }
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter&, int32_t) override {
    return nullptr;
  }
};

class InvocateurNotification : public Invocateurs {
 protected:
  IPtr<IInvocateurService> Notification() {
    return CreerReference<IInvocateurService, TInvocateurNotificationInterlocuteur>(IA(), 512u);
  }
};

TEST_F(InvocateurNotification, WithoutAKnownPeerNothingIsSentAndTheExclusiveTargetIsReset) {
  auto etape = CreerReference<TIntermediaireEssai>();
  Relier(A, B, IPtr<IIntermediaire>(etape.get()));
  IPtr<IInvocateurService> notification = Notification();
  EXPECT_TRUE(notification->EstSansReponse());
  EXPECT_EQ(notification->TypeDeClient(), 512u);
  EXPECT_EQ(notification->GetContexteSerialisation().get(), A->GetContexteSerialisation().get())
      << "its calls may come back from any peer";

  const TGUID exclusive = B->GetIdentifiant();
  A->SetIdCibleExclusive(exclusive);
  EXPECT_TRUE(notification->Invoquer(INotificationEssai::IID, 3, TBytes{1}, 0, false).empty());
  EXPECT_EQ(A->GetIdCibleExclusive(), exclusive) << "kept without 0x2000";
  notification->Invoquer(INotificationEssai::IID, 3, TBytes{1}, 0x2000, false);
  EXPECT_EQ(A->GetIdCibleExclusive(), TGUID());
  EXPECT_TRUE(etape->Messages.empty());
}

TEST_F(InvocateurNotification, TheExclusiveTargetIsResetAlsoWhenTheNotificationFails) {
  A->SetGestionDonneesAnnexes(CreerReference<IGestionDonneesAnnexes, TGestionAnnexesEnEchec>());
  A->SetIdCibleExclusive(B->GetIdentifiant());
  EXPECT_RAISES_MESSAGE(Notification()->Invoquer(INotificationEssai::IID, 3, {}, 0x2000, false),
                        Exception, u"session perdue");
  EXPECT_EQ(A->GetIdCibleExclusive(), TGUID());
}

// A learns two of its images elsewhere: the peers C and D, each reached through its own channel.
TEST_F(InvocateurNotification, EveryKnownPeerTheSubscribersAllowGetsTheNotification) {
  IPtr<TInterlocuteur> c = NouvelInterlocuteur();
  IPtr<TInterlocuteur> d = NouvelInterlocuteur();
  TCanalInterlocuteursMemoire versC(IA(), {{"canal", "AC"}}, IPtr<IInterlocuteur>(c.get()),
                                    TJson::object());
  TCanalInterlocuteursMemoire versD(IA(), {{"canal", "AD"}}, IPtr<IInterlocuteur>(d.get()),
                                    TJson::object());
  DeclarerInterlocuteursConnectes(*A, IPtr<IIntermediaire>(versC.Gauche.get()));
  DeclarerInterlocuteursConnectes(*A, IPtr<IIntermediaire>(versD.Gauche.get()));
  versC.Pomper();
  versD.Pomper();
  const std::vector<TGUID> images = A->GetIdentifiantsImages();
  ASSERT_EQ(images.size(), 2u);
  versC.Gauche->Envoyes.clear();
  versD.Gauche->Envoyes.clear();

  // The subscriber refuses the first image.
  struct TRefusUnique : TAbonneInterlocuteurEssai {
    TGUID Refuse;
    void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID& AIdCible, int32_t,
                              bool& AAutoriserEnvoi) override {
      if (AIdCible == Refuse) AAutoriserEnvoi = false;
    }
  };
  auto refus = CreerReference<TRefusUnique>();
  refus->Refuse = images[0];
  A->GetAbonnes()->Ajouter(IPtr<IInterface>(refus->CommeInterface()));
  Notification()->Invoquer(INotificationEssai::IID, 3, TBytes{5, 0, 0, 0}, 0, false);
  A->GetAbonnes()->Vider();

  std::vector<TBoutCanalMemoire::TMessage> envoyes = versC.Gauche->Envoyes;
  envoyes.insert(envoyes.end(), versD.Gauche->Envoyes.begin(), versD.Gauche->Envoyes.end());
  ASSERT_EQ(envoyes.size(), 1u);
  EXPECT_EQ(envoyes[0].Cible, images[1]);
  EXPECT_EQ(envoyes[0].NumeroEchange, 0);
  EXPECT_EQ(envoyes[0].Autorisations, 0x1010 | kMessageRequete);
  versC.Couper();
  versD.Couper();
  c->Fermer();
  d->Fermer();
}

}  // namespace
