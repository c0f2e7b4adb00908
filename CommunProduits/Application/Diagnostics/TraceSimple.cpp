/*
 * Appends text lines to files through traces that code addresses by name. Creer puts each trace in
 * a process-wide list; the static by-name calls take the list's mutex, find the trace and run its
 * member of the same name. There the activation level decides whether the line reaches
 * EcrireLigne, which opens, extends and closes the file. The instance members don't take the mutex
 * themselves: std::mutex is not recursive, and the by-name calls already hold it.
 */
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

// The process-wide list of traces, in creation order.
class TListeTracesSimples : public TClasseNonInstanciable {
 public:
  // Never destroyed, as the list: the late finalisation runs from the program's module object,
  // which a first trace made after its construction would otherwise outlive.
  static std::mutex& Verrou() {
    static auto* verrou = new std::mutex;
    return *verrou;
  }
  // Guarded by Verrou().
  static std::vector<std::unique_ptr<TTraceSimple>>& Traces() {
    static auto* traces = new std::vector<std::unique_ptr<TTraceSimple>>;
    return *traces;
  }
  // The caller must hold Verrou() and keep it while using the result, since Detruire can otherwise
  // remove the trace.
  static TTraceSimple* Chercher(StringView ANomTrace) {
    for (const auto& trace : Traces())
      if (trace->FNomTrace == ANomTrace) return trace.get();
    return nullptr;
  }
  static void Finaliser() {
    std::vector<std::unique_ptr<TTraceSimple>> traces;
    {
      std::lock_guard verrou(Verrou());
      // Once swapped out, the traces can't be found by name any more, and their last lines are
      // written without the lock.
      traces.swap(Traces());
      // Lets a trace created later register the list again.
      GEnregistree = false;
    }
    for (const auto& trace : traces) trace->Desactiver();
  }
  static inline bool GEnregistree = false;  // guarded by Verrou()
};

TTraceSimple::TTraceSimple(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee,
                           int32_t ANbNiveaux, bool ATracesDeControle)
    : FNomTrace(ANomTrace),
      FNomFichierTrace(ANomFichier),
      FNbNiveaux(ANbNiveaux),
      FTraceDatee(ATraceDatee),
      FTracesControle(ATracesDeControle) {}

TTraceSimple* TTraceSimple::Creer(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee,
                                  int32_t ANbNiveaux, bool ATracesDeControle) {
  // Uses new because std::make_unique can't reach the protected constructor.
  std::unique_ptr<TTraceSimple> trace(
      new TTraceSimple(ANomTrace, ANomFichier, ATraceDatee, ANbNiveaux, ATracesDeControle));
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  if (!TListeTracesSimples::GEnregistree) {
    TClasseFinalisable::EnregistrerPourFinalisation<TListeTracesSimples>(cfFinalisationTardive);
    TListeTracesSimples::GEnregistree = true;
  }
  TListeTracesSimples::Traces().push_back(std::move(trace));
  // The vector may move its unique_ptrs as it grows, but the trace itself stays at the same
  // address, so the pointer handed out remains good.
  return TListeTracesSimples::Traces().back().get();
}

void TTraceSimple::Detruire(TTraceSimple* ATrace) {
  if (!ATrace) return;
  ATrace->Desactiver();
  // Declared before the lock guard, hence destroyed after it: the trace is deleted once the mutex
  // is free.
  std::unique_ptr<TTraceSimple> detruite;
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  auto& traces = TListeTracesSimples::Traces();
  for (auto it = traces.begin(); it != traces.end(); ++it)
    if (it->get() == ATrace) {
      detruite = std::move(*it);
      traces.erase(it);
      break;
    }
}

// The lock is held while the trace writes, so that the main thread cannot destroy it meanwhile.
void TTraceSimple::Activer(StringView ANomTrace, int32_t ANiveau) {
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  if (TTraceSimple* trace = TListeTracesSimples::Chercher(ANomTrace)) trace->Activer(ANiveau);
}

void TTraceSimple::Tracer(StringView ANomTrace, StringView ATrace, int32_t ANiveau) {
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  if (TTraceSimple* trace = TListeTracesSimples::Chercher(ANomTrace))
    trace->Tracer(ATrace, ANiveau);
}

void TTraceSimple::FormatterEtTracer(StringView ANomTrace, StringView AFormatTrace,
                                     std::initializer_list<ArgFormat> AArgs, int32_t ANiveau) {
  std::lock_guard verrou(TListeTracesSimples::Verrou());
  if (TTraceSimple* trace = TListeTracesSimples::Chercher(ANomTrace))
    trace->FormatterEtTracer(AFormatTrace, std::span<const ArgFormat>(AArgs.begin(), AArgs.size()),
                             ANiveau);
}

void TTraceSimple::Activer(int32_t ANiveau) {
  // The exchange reads the old level and stores the new one in a single step, so concurrent calls
  // each report the change they really made.
  const int32_t ancien = FNiveauActivation.exchange(ANiveau);
  NotifierChangementNiveau(ancien, ANiveau);
}

void TTraceSimple::Desactiver() {
  if (FNiveauActivation == 0) return;
  // Must come before the level drops to 0, because this line has level 1 and Tracer would then
  // refuse it. From a negative level it is refused anyway, and just the reset remains.
  TracerSi(u"Trace désactivée.", FTracesControle, 1);
  FNiveauActivation = 0;
}

void TTraceSimple::Tracer(StringView ATrace, int32_t ANiveau) {
  // At activation level 2, a line of level 2 is written and one of level 3 is dropped.
  if (FNiveauActivation >= ANiveau) EcrireLigne(ATrace);
}

void TTraceSimple::FormatterEtTracer(StringView AFormatTrace, std::span<const ArgFormat> AArgs,
                                     int32_t ANiveau) {
  if (FNiveauActivation < ANiveau) return;
  try {
    EcrireLigne(Format(AFormatTrace, AArgs, TParametresRegionaux::Invariants()));
  } catch (const std::exception&) {
    // A wrong pattern loses the line, as a failed write does.
  }
}

void TTraceSimple::TracerSi(StringView ATrace, bool ACond, int32_t ANiveau) {
  if (ACond) Tracer(ATrace, ANiveau);
}

// Calls EcrireLigne directly, past the level test, since the new level is already in force: going
// from 3 to 0 must still write its line. Going from 0 to 3 writes "Trace activée (3).", and
// setting 3 again writes nothing.
void TTraceSimple::NotifierChangementNiveau(int32_t AAncienNiveau, int32_t ANouveauNiveau) {
  if (!FTracesControle || AAncienNiveau == ANouveauNiveau) return;
  if (ANouveauNiveau <= 0)
    EcrireLigne(u"Trace désactivée.");
  else
    EcrireLigne(Format(u"Trace activée (%d).", {ANouveauNiveau}));
}

void TTraceSimple::EcrireLigne(StringView ATrace) {
  try {
    // Asked again for each line, so an override may change the file between two lines.
    const String fichier = GetNomFichier();
    uint32_t erreur = 0;
    std::unique_ptr<TFichier> f;
    if (FichierExiste(fichier)) {
      f = TFichier::Ouvrir(fichier, TypeOuvertureFichier::LectureEcriture,
                           TypePartageFichier::RefuserEcriture, erreur);
    } else {
      const size_t barre = fichier.rfind(u'/');
      // A bare name has no folder to create, nor does a file directly under the root, where the
      // slash is at position 0.
      if (barre != String::npos && barre > 0 &&
          CreerDossierDiagnostics(StringView(fichier).substr(0, barre)) != 0)
        return;
      f = TFichier::Ouvrir(fichier, TypeOuvertureFichier::Creation,
                           TypePartageFichier::RefuserEcriture, erreur,
                           ModeNouveauFichier(fichier));
    }
    if (!f) return;
    // Without this move the new line would not go after the existing ones.
    f->SetPosition(f->Taille());
    // A negative count cast to size_t would become huge, hence the floor at 0.
    const String indentation(static_cast<size_t>(std::max(FNiveauIndentation, 0)), u' ');
    const String ligne = FTraceDatee ? DateHeureLocale(u"dd/mm/yyyy hh:nn:ss:zzz") + u" : " +
                                           indentation + String(ATrace) + u"\r\n"
                                     : indentation + String(ATrace) + u"\r\n";
    const std::string octets = EnUtf8(ligne);
    f->Ecrire(octets.data(), octets.size());
  } catch (const std::exception&) {
    // Diagnostics never disturb the program: the line is lost.
  }
}
