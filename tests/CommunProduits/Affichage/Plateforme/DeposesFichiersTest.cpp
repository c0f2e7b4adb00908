/*
 * Plays file drags on a real form by sending Qt drag events straight to its host widget, and
 * checks what reaches the two kinds of receiver: a drop target registered on the window handle,
 * and a WM_DROPFILES message handled in the form's WndProc. Deposer sends the whole sequence and
 * tells whether the drop was accepted. The receivers write what they get into a journal, whose
 * content and order the tests compare with the expected lines.
 */
#include "CommunProduits/Affichage/Plateforme/DeposesFichiers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

namespace {

using Journal = std::vector<std::string>;

// Takes a drop when it offers files, and reads them at the drop.
class TCibleEssai final : public TImplemente<TObjetInterfacable, IDropTarget> {
 public:
  explicit TCibleEssai(Journal& AJournal) : TImplemente(true), FJournal(AJournal) {}

  HRESULT DragEnter(IDataObject* ADataObj, uint32_t, TPoint, DROPEFFECT& AEffect) override {
    // The answer is kept for DragOver, which receives no data object to ask again.
    FFichiers = ADataObj->QueryGetData(FORMATETC{CF_HDROP}) == S_OK;
    // AEffect comes in with the effects offered and is left alone when files are there: copy 1
    // plus move 2 gives the 3 seen in the journal, and a refusal gives 0.
    if (!FFichiers) AEffect = DROPEFFECT_NONE;
    FJournal.push_back("DragEnter " + std::to_string(AEffect));
    return S_OK;
  }
  HRESULT DragOver(uint32_t, TPoint, DROPEFFECT& AEffect) override {
    if (!FFichiers) AEffect = DROPEFFECT_NONE;
    FJournal.push_back("DragOver " + std::to_string(AEffect));
    return S_OK;
  }
  HRESULT DragLeave() override {
    FJournal.push_back("DragLeave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* ADataObj, uint32_t AKeyState, TPoint, DROPEFFECT& AEffect) override {
    STGMEDIUM support;
    if (ADataObj->GetData(FORMATETC{CF_HDROP}, support) != S_OK) {
      AEffect = DROPEFFECT_NONE;
      FJournal.push_back("Drop none");
      return S_OK;
    }
    // Index 0xFFFFFFFF asks for the number of files instead of a path.
    const uint32_t nombre = DragQueryFile(support.hGlobal, 0xFFFFFFFF, nullptr, 0);
    std::string texte = "Drop " + std::to_string(nombre) + " keys " + std::to_string(AKeyState);
    for (uint32_t i = 0; i < nombre; ++i) {
      char16_t chemin[260];
      DragQueryFile(support.hGlobal, i, chemin, 260);
      texte += " " + EnUtf8(chemin);
    }
    // Releasing the medium ends the use of hGlobal, so the paths are copied into the text before.
    ReleaseStgMedium(support);
    FJournal.push_back(texte);
    return S_OK;
  }

 private:
  Journal& FJournal;
  bool FFichiers = false;
};

class DeposesFichiersTest : public ::testing::Test {
 protected:
  DeposesFichiersTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
  }
  // The form has no owner, so the fixture destroys it; a test that swaps the form must leave
  // FFiche on the new one.
  ~DeposesFichiersTest() override { Detruire(FFiche); }

  // A drag of the addresses entering, moving, then dropped (or leaving) on the form.
  bool Deposer(const QList<QUrl>& AAdresses, bool AQuitter = false) {
    QMimeData donnees;
    donnees.setUrls(AAdresses);
    QWidget* hote = FFiche->Hote();
    QDragEnterEvent entree(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &donnees,
                           Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(hote, &entree);
    // The move, and the drop after it, are sent even if the entry was refused: the target's
    // journal then shows that neither was passed on.
    QDragMoveEvent deplacement(QPoint(30, 30), Qt::CopyAction | Qt::MoveAction, &donnees,
                               Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(hote, &deplacement);
    if (AQuitter) {
      QDragLeaveEvent sortie;
      QCoreApplication::sendEvent(hote, &sortie);
      return false;
    }
    QDropEvent depot(QPointF(30, 30), Qt::CopyAction | Qt::MoveAction, &donnees, Qt::LeftButton,
                     Qt::ControlModifier);
    QCoreApplication::sendEvent(hote, &depot);
    return depot.isAccepted();
  }

  TForm* FFiche = nullptr;
  Journal FJournal;
};

// Two entries are local files, one with a space in its name; the web address and the file address
// that names a host must not reach the receivers.
const QList<QUrl> kMelange = {QUrl(QStringLiteral("file:///tmp/a.txt")),
                              QUrl(QStringLiteral("https://exemple.org/b")),
                              QUrl(QStringLiteral("file:///tmp/dossier/c d.csv")),
                              QUrl(QStringLiteral("file://serveur/partage/e.txt"))};

TEST_F(DeposesFichiersTest, OnlyLocalFilesReachTheTargetAndAWebOnlyDropIsRefused) {
  ASSERT_EQ(RegisterDragDrop(FFiche->GetHandle(),
                             CreerReference<IDropTarget, TCibleEssai>(FJournal).get()),
            S_OK);
  EXPECT_TRUE(Deposer(kMelange));
  EXPECT_FALSE(Deposer({QUrl(QStringLiteral("https://exemple.org/a"))}));
  Deposer(kMelange, true);
  // Keys 9 is the left button, 1, plus Control, 8, as set in the events that Deposer builds.
  EXPECT_EQ(FJournal,
            (Journal{"DragEnter 3", "DragOver 3", "Drop 2 keys 9 /tmp/a.txt /tmp/dossier/c d.csv",
                     "DragEnter 0", "DragEnter 3", "DragOver 3", "DragLeave"}))
      << "a refused entry hears no more of the drag";
  RevokeDragDrop(FFiche->GetHandle());
  EXPECT_FALSE(Deposer(kMelange));
}

// Journals the files of WM_DROPFILES.
class TFicheDepots final : public TForm {
 public:
  KZ_CLASSE(TFicheDepots, TForm)
  using TForm::TForm;
  Journal Fichiers;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg != WM_DROPFILES) return TForm::WndProc(AMessage);
    const auto depot = reinterpret_cast<HDROP>(AMessage.WParam);
    for (uint32_t i = 0; i < DragQueryFile(depot, 0xFFFFFFFF, nullptr, 0); ++i) {
      // The length asked with a null buffer leaves out the terminator, hence the + 1 passed next:
      // "/tmp/a.txt" gives 10, then a capacity of 11.
      String chemin(DragQueryFile(depot, i, nullptr, 0), u' ');
      DragQueryFile(depot, i, chemin.data(), static_cast<uint32_t>(chemin.size() + 1));
      Fichiers.push_back(EnUtf8(chemin));
    }
    DragFinish(depot);
  }
};

TEST_F(DeposesFichiersTest, AcceptingFilesSendsWmDropFilesWithTheLocalOnes) {
  Detruire(FFiche);
  // CreateNew makes the form without a description; this class has none registered.
  auto* fiche = CreerComposant<TFicheDepots>(nullptr, CreateNew);
  FFiche = fiche;
  FFiche->Show();
  EXPECT_FALSE(Deposer(kMelange)) << "a window that accepts nothing";
  DragAcceptFiles(FFiche->GetHandle(), true);
  EXPECT_TRUE(Deposer(kMelange));
  EXPECT_EQ(fiche->Fichiers, (Journal{"/tmp/a.txt", "/tmp/dossier/c d.csv"}));
}

}  // namespace
