/*
 * Carries out the file operations on the relay's own machine. Identity, shares, folder creation
 * and renaming are handled during the call, and their callbacks are called before it returns. Path
 * tests, listings and content transfers are packed with their callbacks into a request and
 * submitted to FFile, which lets the calling thread go on. The remembered shares live in one
 * settings node, which PartagesMemorises reads and EditerPartage rewrites, both picking its
 * entries through ElementsPartage.
 */
#include "relay/administration/SystemeFichiersTravailleur.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/EntreesSystemeFichiers.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "relay/administration/SystemeFichiersOperations.h"

namespace {

// These names are part of the stored settings: with another spelling, the shares already in a file
// would no longer be found.
constexpr StringView kNoeudPartages = u"PARTAGESRESEAUX";
constexpr StringView kElementPartage = u"PARTAGE";

// The text of an element: its text children, in order.
String TexteElement(const TNoeudXml& AElement) {
  // A parser may split one text over several nodes: a text "srv" followed by a CDATA section
  // "/doc" gives "srv/doc". Other kinds of children are skipped, and an element without text gives
  // an empty string.
  String texte;
  for (const TNoeudXml& fils : AElement.Fils())
    if (fils.Type() == TypeNoeudXml::Texte || fils.Type() == TypeNoeudXml::SectionCData)
      texte += fils.Valeur();
  return texte;
}

// Gathers the matches in a list of their own, so that EditerPartage can remove children from the
// node without walking the node's child list at the same time.
std::vector<TNoeudXml> ElementsPartage(const TNoeudXml& ANoeud) {
  std::vector<TNoeudXml> elements;
  for (const TNoeudXml& fils : ANoeud.Fils())
    if (fils.Type() == TypeNoeudXml::Element && fils.Nom() == kElementPartage)
      elements.push_back(fils);
  return elements;
}

// Turns a system error code into the callback's outcome, 0 being success. With a null callback the
// operation has still taken place, only its outcome goes unreported.
void SignalerCode(const IPtr<ICallbackStatutOperation>& ACallback, uint32_t ACode) {
  if (!ACallback) return;
  if (ACode == 0)
    ACallback->SignalerSucces();
  else
    ACallback->SignalerEchec(MessageErreurSysteme(ACode));
}

// Callers name both template arguments, since TSortie cannot be deduced from a lambda: it has to
// be known before the lambda can convert to std::function.
template <class I, class TSortie>
IPtr<TServiceSystemeFichiers> Requete(const IPtr<I>& ACallback,
                                      const IPtr<ICallbackStatutOperation>& AStatut,
                                      std::function<TSortie()> AOperation) {
  return CreerReference<TServiceSystemeFichiersAvecResultat<I, TSortie>>(ACallback, AStatut,
                                                                         std::move(AOperation));
}

}  // namespace

TypeDisquesOuPartages PartagesMemorises(IPersistanceParametresApplicatif& AParametres) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  TypeDisquesOuPartages partages;
  // A node that is missing and one that comes from a model both count as no shares; noeud is read
  // only past this test.
  if (!AParametres.AtteindreNoeud(kNoeudPartages, noeud, modele, version) || modele)
    return partages;
  for (const TNoeudXml& element : ElementsPartage(noeud))
    partages.push_back({String(), TexteElement(element)});
  return partages;
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetInfosServeur(
    const IPtr<ICallbackInfoServeur>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  TypeInfosServeur infos;
  infos.NomUtilisateur = NomUtilisateur(0);
  String hote;
  // Only the domain is kept from this call; the host part lands in a local, and the machine's name
  // comes from NomCompletMachine.
  ParametresReseau(hote, infos.NomDomaine);
  infos.NomMachineServeur = NomCompletMachine();
  // A mount point serves as both name and path: "/" becomes {"/", "/"}.
  for (const String& point : PointsMontageDisques()) infos.DisquesLocaux.push_back({point, point});
  infos.PartagesMemorises = PartagesMemorises(*FParametres);
  // The data goes out before the success signal, so a caller that waits on the status already has
  // its result.
  if (ACallback) ACallback->Invoke(infos);
  if (ACallbackAttente) ACallbackAttente->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetPartageMemorises(
    const IPtr<ICallbackPartageMemorises>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  // The node is read afresh at each call, so a share just edited through EditerPartage shows up
  // without any cache to refresh.
  if (ACallback) ACallback->Invoke(PartagesMemorises(*FParametres));
  if (ACallbackAttente) ACallbackAttente->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::TestAccesChemin(
    const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
    const IPtr<ICallbackAccesChemin>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  // The lambda captures by copy because the request may run after this method has returned, when
  // references to the arguments would dangle. The listings and the file read below do the same.
  FFile.Soumettre(Requete<ICallbackAccesChemin, bool>(
      ACallback, ACallbackAttente, [AChemin, ACheminEstUnFichier, AVerifierDroitEcrire] {
        return VerifierAccessibiliteChemin(AChemin, ACheminEstUnFichier, AVerifierDroitEcrire);
      }));
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetRepertoiresFils(
    const String& ARepertoirePere, bool AFichiersCaches,
    const IPtr<ICallbackListeRepertoire>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  FFile.Soumettre(Requete<ICallbackListeRepertoire, std::vector<String>>(
      ACallback, ACallbackAttente,
      [ARepertoirePere, AFichiersCaches] { return RepertoiresFils(ARepertoirePere, AFichiersCaches); }));
}

void TCallbackWorkerServiceSystemeFichiersADistance::GetRepertoiresEtFichiers(
    const String& ARepertoirePere, const std::vector<String>& AFiltres, bool AFichiersCaches,
    const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  FFile.Soumettre(Requete<ICallbackListeRepertoiresEtFichiers, TypeFichiersOuRepertoires>(
      ACallback, ACallbackAttente, [ARepertoirePere, AFiltres, AFichiersCaches] {
        return RepertoiresEtFichiers(ARepertoirePere, AFiltres, AFichiersCaches);
      }));
}

void TCallbackWorkerServiceSystemeFichiersADistance::CreerDossier(
    const String& ADossierPere, const String& ANouveauRepertoire,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  // The mode is octal: all rights for the owner, reading and entering for the group, nothing for
  // others.
  SignalerCode(ACallback, CreerDossiers(JoindreChemin(ADossierPere, ANouveauRepertoire), 0750));
}

void TCallbackWorkerServiceSystemeFichiersADistance::RenommerDossier(
    const String& ADossierPere, const String& AAncienNom, const String& ANouveauNom,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  // Both names are joined to the same parent, and the code returned by the rename decides between
  // success and failure.
  SignalerCode(ACallback, RenommerSansRemplacer(JoindreChemin(ADossierPere, AAncienNom),
                                                JoindreChemin(ADossierPere, ANouveauNom)));
}

void TCallbackWorkerServiceSystemeFichiersADistance::EditerPartage(
    const String& ANomPartage, bool APartage, const IPtr<ICallbackStatutOperation>& ACallback) {
  try {
    // AjouterNoeud and not AtteindreNoeud, because the first share may have to be stored when the
    // node does not exist yet.
    TNoeudXml noeud = FParametres->AjouterNoeud(kNoeudPartages, 1, false);
    // Equal entries are all removed before one is added, so adding a share twice keeps a single
    // entry. With "a", "b", "a" stored, adding "a" leaves "b", "a", and removing it leaves "b".
    for (const TNoeudXml& element : ElementsPartage(noeud))
      if (TexteElement(element) == ANomPartage) noeud.SupprimerFils(element);
    if (APartage) noeud.AjouterElement(kElementPartage).AjouterTexte(ANomPartage);
    // Written before success is signalled: an Exception thrown here becomes a failure carrying its
    // message, and the return in the handler prevents a success signal after it.
    FParametres->EcrireFichier();
  } catch (const Exception& e) {
    if (ACallback) ACallback->SignalerEchec(e.Message());
    return;
  }
  if (ACallback) ACallback->SignalerSucces();
}

void TCallbackWorkerServiceSystemeFichiersADistance::RecupererContenuFichier(
    const String& AChemin, const IPtr<ICallbackContenuFichier>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  // The size limit is read now, on the calling thread, and travels with the request; the read
  // itself uses that captured value.
  FFile.Soumettre(Requete<ICallbackContenuFichier, TBytes>(
      ACallback, ACallbackAttente,
      [AChemin, taille = TailleMaxContenuFichier()] { return LireContenuFichier(AChemin, taille); }));
}

void TCallbackWorkerServiceSystemeFichiersADistance::EnregistrerContenuFichier(
    const String& AChemin, const TBytes& AContenu,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  // Writing has a request type of its own as there is no result to hand over, only a status.
  FFile.Soumettre(CreerReference<TServiceEcrireContenuFichier>(ACallback, AChemin, AContenu));
}
