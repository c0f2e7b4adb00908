/*
 * Lets the user edit a server address and port in place, or fill them from a UDP search, and
 * reports the results through callbacks without storing them anywhere itself. A click on the
 * address chains to the port entry, and SurApresSaisie closes the sequence. AfficherValeurs sets
 * the reference values, the shown address and FPort, against which later changes are judged.
 * ActiverRechercheUDP has to be called for the search button to appear.
 */
#include "console/application/FrameConnexionServeurAvecDecouverte.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"
#include "CommunProduits/Affichage/Listes/SaisiePort.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Internet/ParametresRechercheUDP.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/PortsTcp.h"
#include "console/application/FicheRechercheServeurParUDP.h"

KZ_CHAINE_RESSOURCE(FrameConnexionServeurAvecDecouverte, Selectionner, u"Sélectionner");

namespace {

constexpr int32_t kLongueurAdresseDecouverte = 100;

// The frame's description: its size; its controls are made by InitialiserFrame.
[[maybe_unused]] const bool kDescriptionFrameDecouverte = [] {
  // Registration happens as a side effect of initialising this constant, so it is done during
  // static initialisation. The size covers the controls placed below: the button ends at 290 + 24
  // = 314 across and 18 + 24 = 42 down, within 330 by 44.
  EnregistrerDescription<TFrame_ConnexionServeurAvecDecouverte>(
      [](TFrame_ConnexionServeurAvecDecouverte& ACadre) { ACadre.SetBounds(0, 0, 330, 44); });
  return true;
}();

}  // namespace

TFrame_ConnexionServeurAvecDecouverte::TFrame_ConnexionServeurAvecDecouverte(TCleComposant ACle,
                                                                             TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

void TFrame_ConnexionServeurAvecDecouverte::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  const auto libelle = [this](TKzLabel*& ALibelle, int32_t AGauche, int32_t AHaut) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetLeft(AGauche);
    ALibelle->SetTop(AHaut);
  };
  // The pointer is taken by reference because the member itself is filled. Both fields sit at top
  // 20, under labels at top 3, with gaps of 10: the address spans 0 to 200, the port 210 to 280,
  // and the search button starts at 290.
  const auto edition = [this](TKzPanelEdit*& AEdit, int32_t AGauche, int32_t ALargeur,
                              void (TFrame_ConnexionServeurAvecDecouverte::*AClic)(TObject*)) {
    CreerComposantDans(AEdit, this);
    AEdit->SetParent(this);
    AEdit->SetBounds(AGauche, 20, ALargeur, 20);
    AEdit->OnClick = TNotifyEvent(this, AClic);
  };
  libelle(LabelAdresseIP, 0, 3);
  edition(EditAdresseIP, 0, 200, &TFrame_ConnexionServeurAvecDecouverte::EditAdresseIPClick);
  libelle(LabelPortTCP, 210, 3);
  edition(EditPortTCP, 210, 70, &TFrame_ConnexionServeurAvecDecouverte::EditPortTCPClick);
  libelle(LabelRechercheUDP, 290, 3);
  // Label and button stay hidden until ActiverRechercheUDP, so a frame that never gets that call
  // offers the two fields only.
  LabelRechercheUDP->SetVisible(false);
  CreerComposantDans(BtnRechercheUDP, this);
  BtnRechercheUDP->SetParent(this);
  BtnRechercheUDP->SetAutosize(false);
  BtnRechercheUDP->SetImageRessource(u"SystemeRechercher");
  BtnRechercheUDP->SetBounds(290, 18, 24, 24);
  BtnRechercheUDP->SetVisible(false);
  BtnRechercheUDP->OnClick =
      TNotifyEvent(this, &TFrame_ConnexionServeurAvecDecouverte::BtnRechercheUDPClick);
}

void TFrame_ConnexionServeurAvecDecouverte::ActiverRechercheUDP(
    bool AAvecNomBase, const TypeFiltresRechercheUDP& AFiltres, StringView ATitre,
    StringView AConsigne) {
  FAvecNomBase = AAvecNomBase;
  FFiltres = AFiltres;
  FTitreRecherche = String(ATitre);
  FConsigneRecherche = String(AConsigne);
  // The controls are created by InitialiserFrame, which must have run before this call.
  BtnRechercheUDP->SetVisible(true);
  LabelRechercheUDP->SetVisible(true);
}

void TFrame_ConnexionServeurAvecDecouverte::AfficherValeurs(StringView AAdresse, uint16_t APort,
                                                            bool AModifiable) {
  // Shows values without raising any event, so an owner can call it from its own change handlers
  // without looping.
  EditAdresseIP->SetCaption(AAdresse);
  EditAdresseIP->SetHint(AAdresse);
  EditPortTCP->SetCaption(PortEnTexte(APort));
  FPort = APort;
  EditAdresseIP->SetEnabled(AModifiable);
  EditPortTCP->SetEnabled(AModifiable);
  BtnRechercheUDP->SetEnabled(AModifiable);
}

void TFrame_ConnexionServeurAvecDecouverte::AdresseSaisie(StringView ATexte) {
  const String texte(Rogner(ATexte));
  EditAdresseIP->SetCaption(texte);
  EditAdresseIP->SetHint(texte);
  if (texte.empty() || !SurAdresseModifiee) return;
  String sansEspaces = texte;
  std::erase(sansEspaces, u' ');
  TBytes octets;
  SurAdresseModifiee(EssayerTexteEnAdresseIp(sansEspaces, octets) ? sansEspaces : texte);
}

void TFrame_ConnexionServeurAvecDecouverte::PortSaisi(uint16_t APort) {
  String message;
  // With FPort at 5000, entering 5000 again skips SurPortModifie, but SurApresSaisiePort is still
  // raised. FPort is replaced after the event, so a handler that calls GetPort inside
  // SurPortModifie reads the former port.
  if (APort != FPort && VerifierPort(APort, true, {}, -1, message) && SurPortModifie)
    SurPortModifie(APort);
  FPort = APort;
  EditPortTCP->SetCaption(PortEnTexte(FPort));
  Signaler(SurApresSaisiePort);
}

void TFrame_ConnexionServeurAvecDecouverte::EditAdresseIPClick(TObject*) {
  String texte = EditAdresseIP->GetCaption();
  TypeToucheDeValidation touche = tvAucune;
  // When the entry returns false, the method stops here: the address is kept, the port entry does
  // not open and SurApresSaisie is not raised.
  if (!LancerSaisieDynamiqueFacade(EditAdresseIP, kLongueurAdresseDecouverte, true, false, nullptr,
                                   touche, texte))
    return;
  AdresseSaisie(texte);
  // Goes straight on to the port, whose handler raises SurApresSaisie; raising it here as well
  // would signal the same sequence twice.
  EditPortTCPClick(nullptr);
}

void TFrame_ConnexionServeurAvecDecouverte::EditPortTCPClick(TObject*) {
  uint16_t port = FPort;
  TypeToucheDeValidation touche = tvAucune;
  // The entry works on a local copy, so FPort changes only through PortSaisi. SurApresSaisie
  // follows in both cases, even when the port entry was abandoned.
  if (SaisirPort(port, EditPortTCP, EditPortTCP->GetClientRect(), touche, true, true, true, false,
                 {}))
    PortSaisi(port);
  Signaler(SurApresSaisie);
}

// Only what changes is handed on: writing a value to the server takes rights that a first local
// session, which may only connect, does not have.
void TFrame_ConnexionServeurAvecDecouverte::ServeurTrouve(const TypeAffichageServeurUDP& AServeur) {
  // The fields are not written here; they change when the owner answers the events with
  // AfficherValeurs. With "srv1" and 5000 shown, finding "srv1" on 5001 raises SurPortModifie
  // alone, provided 5001 passes VerifierPort.
  if (SurAdresseModifiee && AServeur.Hote != EditAdresseIP->GetCaption())
    SurAdresseModifiee(AServeur.Hote);
  String message;
  if (AServeur.PortTCP != FPort && VerifierPort(AServeur.PortTCP, true, {}, -1, message) &&
      SurPortModifie)
    SurPortModifie(AServeur.PortTCP);
}

void TFrame_ConnexionServeurAvecDecouverte::BtnRechercheUDPClick(TObject*) {
  try {
    const IPtr<IParametresRechercheUDP> service =
        TSingletonDictionnaireExtensions::Get<IParametresRechercheUDP>();
    const TypeParametresRechercheUDPClient defauts = service->GetParametresParDefaut();
    // A working copy handed to the search; the service itself is changed only by the three setters
    // after it.
    TypeParametresRechercheUDPClient parametres = service->GetParametres();
    TypeAffichageServeurUDP serveur;
    if (TFicheRechercheServeurParUDP::RechercherServeur(
            parametres, defauts, *TSingletonDictionnaireExtensions::Get<IInformationApplication>(),
            FAvecNomBase, FFiltres.NbPartiesVersion, FFiltres.Produits, FFiltres.GenresApplication,
            ChargerChaine(FrameConnexionServeurAvecDecouverte_RS_Selectionner), serveur,
            FTitreRecherche, FConsigneRecherche))
      ServeurTrouve(serveur);
    // Written back whether or not a server was chosen, so search settings survive a search that
    // gave no result. An exception before this point skips both the write-back and SurApresSaisie.
    service->SetPort(parametres.Port);
    service->SetAdresseMulticastIPv4(parametres.AdresseMulticastIPv4);
    service->SetAdresseMulticastIPv6(parametres.AdresseMulticastIPv6);
    Signaler(SurApresSaisie);
  } catch (const std::exception&) {
    // A failed search leaves the fields as they were.
  }
}
