#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include "CommunProduits/Base/Format.h"

// A named, level-gated text trace appended to one file ("Etats.traces", "MisesAJour.traces"),
// which any code writes to by name without holding the object. Each line opens the file with
// other writers refused, appends one whole line in one write and closes it: a line that collides
// with another writer is lost, and no failure ever reaches the caller.
//
// The process-wide list owns the traces, guarded by its mutex: any thread may write by name;
// creation and destruction belong to the main thread. Traces still listed are destroyed at late
// finalisation.
class TTraceSimple {
 public:
  // Appends a new trace, inactive (level 0), to the list; valid until Detruire or the late
  // finalisation. Two traces may share a name: lookups find the first.
  static TTraceSimple* Creer(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee,
                             int32_t ANbNiveaux, bool ATracesDeControle);
  // Desactiver, then removal from the list; nothing for null.
  static void Detruire(TTraceSimple* ATrace);

  // The first trace of that exact name (case-sensitive) applies the operation; none: nothing.
  static void Activer(StringView ANomTrace, int32_t ANiveau);
  static void Tracer(StringView ANomTrace, StringView ATrace, int32_t ANiveau);
  static void FormatterEtTracer(StringView ANomTrace, StringView AFormatTrace,
                                std::initializer_list<ArgFormat> AArgs, int32_t ANiveau);

  // Any level, unclamped; control lines when the level changes.
  void Activer(int32_t ANiveau);
  // From an active level: "Trace désactivée." when control traces are on, then level 0.
  void Desactiver();
  // Written when the activation level is at least ANiveau (so level 0 always).
  void Tracer(StringView ATrace, int32_t ANiveau);
  // Below the level nothing is formatted.
  void FormatterEtTracer(StringView AFormatTrace, std::span<const ArgFormat> AArgs,
                         int32_t ANiveau);
  void TracerSi(StringView ATrace, bool ACond, int32_t ANiveau);

  int32_t Niveau() const { return FNiveauActivation; }
  const String& NomTrace() const { return FNomTrace; }
  virtual String GetNomFichier() const { return FNomFichierTrace; }
  int32_t NbNiveaux() const { return FNbNiveaux; }
  bool TraceDatee() const { return FTraceDatee; }
  void SetTraceDatee(bool ATraceDatee) { FTraceDatee = ATraceDatee; }

  virtual ~TTraceSimple() = default;
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

 protected:
  TTraceSimple(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee, int32_t ANbNiveaux,
               bool ATracesDeControle);

  virtual void NotifierChangementNiveau(int32_t AAncienNiveau, int32_t ANouveauNiveau);

 private:
  friend class TListeTracesSimples;

  void EcrireLigne(StringView ATrace);

  String FNomTrace;
  String FNomFichierTrace;
  int32_t FNbNiveaux;
  std::atomic<int32_t> FNiveauActivation = 0;  // read by writers of any thread
  int32_t FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};
