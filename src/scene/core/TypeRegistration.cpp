#include "scene/core/TypeRegistration.h"

#include <exception>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/core/EngineClasses.h"
#include "scene/object/Logger.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/GameCore";

// The list, in class-id order. CollectObject is registered twice (as it always was); the
// second call adds no id, so CollectGroup keeps id 4.
template <class Archive>
void registerList(Archive& ar)
{
    ar.template register_type<CollectObject>();
    ar.template register_type<Scene>();
    ar.template register_type<Collect>();
    ar.template register_type<CollectSlot>();
    ar.template register_type<CollectObject>();
    ar.template register_type<CollectGroup>();
    ar.template register_type<PutObject>();
    ar.template register_type<EffectObject>();
    ar.template register_type<TrajectoryPoint>();
    ar.template register_type<Container>();
    ar.template register_type<ContainerObject>();
    ar.template register_type<DoorObject>();
    ar.template register_type<WalkObject>();
    ar.template register_type<PuzzleMozaicTile>();
    ar.template register_type<PuzzleMozaic>();
    ar.template register_type<PuzzleGroup>();
    ar.template register_type<PuzzleGroups>();
    ar.template register_type<PuzzleLock>();
    ar.template register_type<PuzzleLockElement>();
    ar.template register_type<PuzzleController>();
    ar.template register_type<PuzzleBAC>();
    ar.template register_type<PuzzleCollectorElement>();
    ar.template register_type<PuzzleCollector>();
    ar.template register_type<PuzzleCircles>();
    ar.template register_type<PuzzlePhysicMaze>();
    ar.template register_type<PuzzleSequence>();
    ar.template register_type<PuzzleShift>();
    ar.template register_type<PuzzleShiftGroup>();
    ar.template register_type<LockPanelButton>();
    ar.template register_type<LockPanel>();
    ar.template register_type<Hidden>();
    ar.template register_type<UI>();
    ar.template register_type<AnimationObject>();
    ar.template register_type<LockCode>();
    ar.template register_type<JournalText>();
    ar.template register_type<JournalPic>();
    ar.template register_type<JournalPage>();
    ar.template register_type<Journal>();
    ar.template register_type<PhysicalCollect>();
    ar.template register_type<PhysicalCollectSlot>();
    ar.template register_type<Roster>();
    ar.template register_type<RosterPosition>();
    ar.template register_type<EditBox>();
    ar.template register_type<CheckBox>();
    ar.template register_type<Player>();
    ar.template register_type<PopupMessage>();
    ar.template register_type<TimerObject>();
    ar.template register_type<PhysicalWorld>();
    ar.template register_type<PhysicalCloth>();
    ar.template register_type<PhysicalClothTile>();
    ar.template register_type<RGBQUAD>();
    ar.template register_type<TexMapping>();
    ar.template register_type<ImageManager>();
    ar.template register_type<Clickable>();
    ar.template register_type<Blitable>();
    ar.template register_type<Movable>();
    ar.template register_type<Placable>();
    ar.template register_type<DynamicObject>();
    ar.template register_type<CompositeObject>();
    ar.template register_type<StaticObject>();
    ar.template register_type<StaticText>();
    ar.template register_type<Button>();
    ar.template register_type<Indicator>();
    ar.template register_type<Scrollbar>();
    ar.template register_type<FontManager>();
    ar.template register_type<Font>();
    ar.template register_type<Letter>();
    ar.template register_type<Word>();
    ar.template register_type<Text>();
    ar.template register_type<TextBlock>();
    ar.template register_type<DialogPerson>();
    ar.template register_type<DialogElement>();
    ar.template register_type<Dialog>();
    ar.template register_type<DialogManager>();
    ar.template register_type<SoundSchedule>();
    ar.template register_type<Sound>();
    ar.template register_type<SoundManager>();
    ar.template register_type<EZone>();
    ar.template register_type<EModifier>();
    ar.template register_type<EEmitter>();
    ar.template register_type<ERenderer>();
    ar.template register_type<EModelParamTimeLine>();
    ar.template register_type<EModelParam>();
    ar.template register_type<EModel>();
    ar.template register_type<EEmitterTimeLine>();
    ar.template register_type<EParticleTimeLine>();
    ar.template register_type<EParticleLayerDef>();
    ar.template register_type<EParticleDef>();
    ar.template register_type<EParticleParams>();
    ar.template register_type<EParticleLayer>();
    ar.template register_type<EParticle>();
    ar.template register_type<Cursor>();
    ar.template register_type<ParticleManager>();
    ar.template register_type<Task>();
    ar.template register_type<TaskManager>();
    ar.template register_type<LogicManager>();
    ar.template register_type<LogicVarBucket>();
    ar.template register_type<LogicVar>();
    ar.template register_type<CMSpline>();
    ar.template register_type<CMSplinePoint>();
    ar.template register_type<SplineManager>();
    ar.template register_type<Serializable>();
}

template <class Archive>
void registerGuarded(Archive& ar)
{
    try {
        registerList(ar);
    } catch (const std::exception& e) {
        VLOG(1, FILE_CONST, "vantor::registerTypes") << writeLogPrefix(1) << e.what() << logEnd;
        platform::exitProcess(42);
    }
}

} // namespace

template <class Archive>
void registerTypes(Archive& ar)
{
    registerGuarded(ar);
}

} // namespace vantor

#define VANTOR_INSTANTIATE_REGISTER_TYPES(Unused, Archive) template void vantor::registerTypes<Archive>(Archive&);
VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_INSTANTIATE_REGISTER_TYPES, )
VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_INSTANTIATE_REGISTER_TYPES, )
