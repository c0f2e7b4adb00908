// The GUI layer's demo (never shipped): an empty main form on the application base of GUI
// programs, each step of its life written as one line on standard output.
//   --capture <folder>   grabs the form on the first screen ("demo-Ecran96.png") and, when there is
//                        one, on the second after moving it there ("demo-Ecran144.png"), then
//                        closes it
//   --controles <folder> shows the page of painted controls; each click of "Cliquer" writes
//                        "clic <n>" then the form to <folder>/demo-controles.png, and
//                        "capture demo-controles.png"; a context menu's choice writes
//                        "menu <caption>"; the combo box writes "combo ouvert", "combo ferme"
//                        and "combo <item chosen>"
//   --dessin             shows the page of the drawing library (colour sets, texts, marks, shapes)
//                        with its switch between the light and dark themes, and a drawing zone
//                        whose hint tells where the pointer is
//   --boutons            shows the page of the console's controls (flat buttons, popup menu,
//                        integer edit and its suggestions), each event written as one line
//   --dessines           shows the page of window-less draw controls on their double-buffered
//                        host
//   --editions           shows the page of the console's edits (tools/affichage/page-editions.h),
//                        each change of the numeric edit and step of the spin edit written as one
//                        line
//   --saisies            shows the input page (tools/affichage/page-saisies.h): a label and a
//                        duration edited in place, names dragged onto a bin or a second list,
//                        HTML hints and a work-group tree following rights, each result written
//                        as one line
//   --widgets            shows the page of the skinned widgets (tools/affichage/page-widgets.h): a
//                        panel taking dropped files, HTML check boxes and an HTML viewer under
//                        title panels, each link, drop and clipboard check written as one line;
//                        the tip service registered, the viewer's help button opens the tip
//                        "AideDemo" and its envelope button the message "MessageDemo", whose
//                        answer is written as "message <modal result>"; a month calendar, a date
//                        edit ("date <text>"), the main screens' band (dragging it moves the
//                        window) and a tab bar ("onglet <label>") too; a smart search box in the
//                        viewer's title ("recherche <text>") and, on the drop panel, a context
//                        menu of 16 rooms searched through its first entry ("menu <caption>");
//                        across the foot, in a 640x600 form, a rich edit checked on Hunspell's
//                        French dictionary ("orthographe : ..." when it is missing); at the right
//                        of a 900x600 form, the phone editor and the message box with its
//                        countdown, colour and file dialogs (tools/affichage/page-dialogues.h)
//   --liste              shows the list page (tools/affichage/page-liste.h): a skinned list of
//                        10,000 pupils in class groups with total and count footers, a right
//                        column and a free zone; names edited in place and in the creation row,
//                        zoom buttons; it writes its first visible row ("premiere <row> <name>"),
//                        its current row ("courante <row> <name>") and Ctrl+Shift+C's first line
//                        ("presse-papiers <line>")
//   --listes             shows two lists side by side (tools/affichage/page-listes.h) with zoom
//                        buttons, a mail column opened by the desktop's opener, rows dragged
//                        from one list onto the other ("depose <count> <rank> <gauche|droite>")
//                        and a room chosen in the grid's drop-down list ("salle <name> <room>")
//   --arbre              shows the tree page (tools/affichage/page-arbre.h): the example tree with its
//                        path row, check controls, counts, creation, editing and drag and drop,
//                        and a button that fills 2,000 nodes ("noeuds <count>"); each user's
//                        check writes "coche <caption> <0|1>", each selection "selection
//                        <caption>"
//   --statistiques       shows the statistics page (tools/affichage/page-statistiques.h): a list of
//                        200 pupils (names, marks, birth dates, towns) whose statistics button
//                        turns the "Tableur et statistiques" mode on, with the statistics window
//                        beside the list; the list-services factory that makes it is registered
//   --graphiques         shows the charts page (tools/affichage/page-graphiques.h): bars,
//                        stacked bars, dots with an area, bands behind bars, a cloud of dots and
//                        a chart of 500 columns that scrolls, in a 900x600 form
//   --impression <folder> shows the print page (tools/affichage/page-impression.h): the list of 60
//                        connected users and its printing form, whose preview, printer and
//                        protected PDF (written into <folder>) each write one line, and whose
//                        windows tell where their buttons are
//   --appels <pipe name> connects to serveur-appels and shows the page of the slow call: its
//                        button "Appel lent" waits for the server under the remote-call wait
//                        handler, each event written as one line (tools/affichage/page-appel-lent.h)
// "pret" is written once the form shows, then "taille <normale|reduite|agrandie> <width> <height>"
// at each WM_SIZE of the form (the window manager's too); F11 maximises the form or restores it
// from the program itself; SIGTERM ends it as a close does.
#include <cstdio>
#include <memory>
#include <string>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/MonsieurFiche.h"
#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"
#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Application/GestionGlobaleEvenements.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tools/affichage/dpi-demo.h"
#include "tools/affichage/page-appel-lent.h"
#include "tools/affichage/page-arbre.h"
#include "tools/affichage/page-boutons.h"
#include "tools/affichage/page-controles-dessines.h"
#include "tools/affichage/page-controles.h"
#include "tools/affichage/page-dessin.h"
#include "tools/affichage/page-dialogues.h"
#include "tools/affichage/page-editions.h"
#include "tools/affichage/page-graphiques.h"
#include "tools/affichage/page-impression.h"
#include "tools/affichage/page-liste.h"
#include "tools/affichage/page-listes.h"
#include "tools/affichage/page-saisies.h"
#include "tools/affichage/page-statistiques.h"
#include "tools/affichage/page-widgets.h"

namespace {

constexpr UINT WM_DEMO_PRETE = WM_USER + 1;

void Ligne(const std::string& ALigne) {
  std::fputs((ALigne + "\n").c_str(), stdout);
  std::fflush(stdout);
}

class TFicheDemo final : public TForm {
 public:
  KZ_CLASSE(TFicheDemo, TForm)
  TFicheDemo(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}

  std::string DossierCaptures;

  bool IsShortCut(TShortCut AShortCut) override {
    if (AShortCut != ShortCut(VK_F1 + 10, 0)) return TForm::IsShortCut(AShortCut);
    SetWindowState(GetWindowState() == wsMaximized ? wsNormal : wsMaximized);
    return true;
  }

 protected:
  void AvantDestruction() override {
    TForm::AvantDestruction();
    Ligne("fiche détruite");
  }

  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_DPICHANGED) {
      TForm::WndProc(AMessage);
      return NotifierDpi(*this);
    }
    if (AMessage.Msg == WM_SIZE && FPrete) {
      TForm::WndProc(AMessage);
      static constexpr const char* kGenres[] = {"normale", "reduite", "agrandie"};
      return Ligne("taille " + std::string(kGenres[AMessage.WParam % 3]) + " " +
                   std::to_string(GET_X_LPARAM(AMessage.LParam)) + " " +
                   std::to_string(GET_Y_LPARAM(AMessage.LParam)));
    }
    if (AMessage.Msg != WM_DEMO_PRETE) return TForm::WndProc(AMessage);
    Ligne("pret");
    FPrete = true;
    if (DossierCaptures.empty()) return;
    Capturer(0, "demo-Ecran96.png");
    if (NombreEcrans() > 1) Capturer(1, "demo-Ecran144.png");
    PostMessage(GetHandle(), WM_CLOSE, 0, 0);
  }

 private:
  static void NotifierDpi(TWinControl& AParent) {
    for (int32_t i = 0; i < AParent.GetControlCount(); ++i) {
      TControl* controle = AParent.GetControls(i);
      controle->Perform(WM_DEMO_DPI);
      if (auto* fenetre = dynamic_cast<TWinControl*>(controle)) NotifierDpi(*fenetre);
    }
  }

  bool FPrete = false;

  void Capturer(int32_t AEcran, const std::string& AFichier) {
    const TRect ecran = RectangleEcran(AEcran);
    SetBounds(ecran.Left + 100, ecran.Top + 100, GetWidth(), GetHeight());
    Application()->ProcessMessages();
    const bool ecrite = EnregistrerCapturePng(*this, DepuisUtf8(DossierCaptures + "/" + AFichier));
    Ligne("capture " + AFichier + (ecrite ? " sur " : " impossible sur ") +
          EnUtf8(NomEcran(EcranDuControle(*this))));
  }
};

class TApplicationDemo final : public TApplicationVeskVcl {
 public:
  TApplicationDemo(std::string ADossierCaptures, std::string ADossierControles, bool ADessin,
                   bool ABoutons, bool ADessines, bool AEditions, bool ASaisies, bool AWidgets,
                   bool AListe, bool AListes, bool AArbre, bool AStatistiques, bool AGraphiques,
                   std::string ATubeAppels, std::string ADossierImpression)
      : TApplicationVeskVcl(nullptr, nullptr, false),
        FDossierCaptures(std::move(ADossierCaptures)),
        FDossierControles(std::move(ADossierControles)),
        FDessin(ADessin),
        FBoutons(ABoutons),
        FDessines(ADessines),
        FEditions(AEditions),
        FSaisies(ASaisies),
        FWidgets(AWidgets),
        FListe(AListe),
        FListes(AListes),
        FArbre(AArbre),
        FStatistiques(AStatistiques),
        FGraphiques(AGraphiques),
        FTubeAppels(std::move(ATubeAppels)),
        FDossierImpression(std::move(ADossierImpression)) {}

 protected:
  void Initialiser() override {
    TApplicationVeskVcl::Initialiser();
    GetGestionGlobaleEvenements(false)
        ->GetGestionnaireInvocateurs()
        ->GetInvocateur<TNotifFermetureApplication>()
        ->Ajouter(TNotifFermetureApplication(this, &TApplicationDemo::SurFermeture));
    Ligne("Initialiser");
  }
  void Demarrer() override {
    Ligne("Demarrer");
    // Before the first window, kept for the process as the console's application keeps it.
    FPlimFontHandle = ChargerPoliceIcones();
    Application()->SetTitle(u"Démo affichage");
    CreerFiche(FFiche);
    FFiche->SetCaption(u"Démo affichage");
    // The widgets page is taller, its rich edit under the others, and wider, its phone editor and
    // dialog buttons at the right.
    FFiche->SetClientWidth(FWidgets || FGraphiques || !FDossierImpression.empty() ? 900 : 640);
    FFiche->SetClientHeight(FWidgets || FGraphiques ? 600 : 480);
    // The same size on both screens, the grabs compared with one image; the list and widgets
    // pages grow with the dpi.
    FFiche->Scaled = FWidgets || FListe || FArbre || FStatistiques || FGraphiques;
    FFiche->DossierCaptures = FDossierCaptures;
    if (!FDossierControles.empty())
      CreerPageControles(
          *FFiche,
          [this](int ANombre) {
            Ligne("clic " + std::to_string(ANombre));
            const std::string fichier = FDossierControles + "/demo-controles.png";
            if (EnregistrerCapturePng(*FFiche, DepuisUtf8(fichier)))
              Ligne("capture demo-controles.png");
          },
          [](const String& ALibelle) { Ligne("menu " + EnUtf8(ALibelle)); },
          [](const String& AEvenement) { Ligne("combo " + EnUtf8(AEvenement)); });
    if (FDessin) CreerPageDessin(*FFiche);
    if (FBoutons) CreerPageBoutons(*FFiche, &Ligne);
    if (FDessines) CreerPageControlesDessines(*FFiche);
    if (FEditions) CreerPageEditions(*FFiche, &Ligne);
    if (FSaisies) CreerPageSaisies(*FFiche, &Ligne);
    if (FWidgets) {
      TSingletonDictionnaireExtensions::AjouterExtension(
          IMonsieurFiche::IID, IPtr<IMonsieurFiche>(Creer<TMonsieurFiche>()));
      CreerPageWidgets(*FFiche, &Ligne);
      CreerColonneDialogues(*FFiche, 650, &Ligne);
    }
    if (FListe) {
      // The absence pictures come from the named-image cache.
      TSingletonDictionnaireExtensions::AjouterExtension(
          IGestionCacheImages::IID,
          IPtr<IGestionCacheImages>(Creer<TGestionCacheImages>(uint8_t{0}, false)));
      CreerPageListe(*FFiche, &Ligne);
    }
    if (FListes) CreerPageListes(*FFiche, &Ligne);
    if (FArbre) CreerPageArbre(*FFiche, &Ligne);
    if (FStatistiques) {
      DefinirInstanciateursServicesListe(CreerServicesListeStatistiques());
      CreerPageStatistiques(*FFiche);
    }
    if (FGraphiques) CreerPageGraphiques(*FFiche);
    if (!FDossierImpression.empty()) CreerPageImpression(*FFiche, FDossierImpression, &Ligne);
    if (!FTubeAppels.empty())
      CreerPageAppelLent(*FFiche, DepuisUtf8(FTubeAppels),
                         TSingletonDictionnaireExtensions::Get<IAttente>(false), true, &Ligne);
    PostMessage(FFiche->GetHandle(), WM_DEMO_PRETE, 0, 0);
  }
  void SurQuitterBouclePrincipale() override { Ligne("quitter"); }
  void Arreter() override {
    DefinirInstanciateursServicesListe(nullptr);
    Ligne("Arreter");
  }

 private:
  void SurFermeture() { Ligne("étape d'arrêt de base"); }

  std::string FDossierCaptures;
  std::string FDossierControles;
  bool FDessin;
  bool FBoutons;
  bool FDessines;
  bool FEditions;
  bool FSaisies;
  bool FWidgets;
  bool FListe;
  bool FListes;
  bool FArbre;
  bool FStatistiques;
  bool FGraphiques;
  std::string FTubeAppels;
  std::string FDossierImpression;
  intptr_t FPlimFontHandle = 0;
  TFicheDemo* FFiche = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  BloquerSignauxArret();
  const TApplicationProgramme boiteAOutils(argc, argv);
  std::string captures, controles, appels, impression;
  bool dessin = false, boutons = false, dessines = false, editions = false, saisies = false,
       widgets = false, liste = false, listes = false, arbre = false, statistiques = false,
       graphiques = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--dessin") dessin = true;
    if (std::string(argv[i]) == "--boutons") boutons = true;
    if (std::string(argv[i]) == "--dessines") dessines = true;
    if (std::string(argv[i]) == "--editions") editions = true;
    if (std::string(argv[i]) == "--saisies") saisies = true;
    if (std::string(argv[i]) == "--widgets") widgets = true;
    if (std::string(argv[i]) == "--liste") liste = true;
    if (std::string(argv[i]) == "--listes") listes = true;
    if (std::string(argv[i]) == "--arbre") arbre = true;
    if (std::string(argv[i]) == "--statistiques") statistiques = true;
    if (std::string(argv[i]) == "--graphiques") graphiques = true;
  }
  // The drawing and control units only for their pages: the skin styling would colour the plain
  // form.
  std::unique_ptr<TModulesProgramme> modules;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--capture") captures = argv[i + 1];
    if (std::string(argv[i]) == "--controles") controles = argv[i + 1];
    if (std::string(argv[i]) == "--appels") appels = argv[i + 1];
    if (std::string(argv[i]) == "--impression") impression = argv[i + 1];
  }
  // The remote calls' units, in start-up order, before the controls of the wait window.
  if (!appels.empty())
    modules = std::make_unique<TModulesProgramme>(std::initializer_list<TModule>{
        ModuleObjets, ModuleConteneurs, ModuleSerialisation, ModuleOptions, ModuleSecurite,
        ModuleCommunication, ModuleDessin, ModuleControles});
  else if (widgets || liste || listes || arbre || statistiques || graphiques || !impression.empty())
    modules = std::make_unique<TModulesProgramme>(
        std::initializer_list<TModule>{ModuleDessin, ModuleControles, ModuleWidgets});
  else if (dessin || boutons || dessines || editions || saisies)
    modules = std::make_unique<TModulesProgramme>(
        std::initializer_list<TModule>{ModuleDessin, ModuleControles});
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  if (const uint32_t code = CreerSourcesBouclePrincipale(sources)) {
    Ligne("sources : erreur " + std::to_string(code));
    return 1;
  }
  {
    TApplicationDemo application(captures, controles, dessin, boutons, dessines, editions, saisies,
                                 widgets, liste, listes, arbre, statistiques, graphiques, appels,
                                 impression);
    application.DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
    application.Execute();
  }
  return StatutSortieProcessus(CodeSortieProcessus());
}
