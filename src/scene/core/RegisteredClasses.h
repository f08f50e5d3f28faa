#pragma once

// The classes a snapshot can store through a pointer, in class-id order: the position in the
// list is the id the archive writes, so the order is part of the file format of every
// snapshot and of "core.dat". Registration and the table of casts to the root both walk it.
#include "scene/core/EngineClasses.h"

namespace vantor {

// A list of classes; forEach calls visit.operator()<T>() for each, in order.
template <class... T>
struct ClassList {
    template <class Visit>
    static void forEach(Visit&& visit)
    {
        (visit.template operator()<T>(), ...);
    }
};

// CollectObject stands twice (as it always has); the second registration adds no id, so
// CollectGroup keeps id 4.
using RegisteredClasses = ClassList<
    CollectObject,
    Scene,
    Collect,
    CollectSlot,
    CollectObject,
    CollectGroup,
    PutObject,
    EffectObject,
    TrajectoryPoint,
    Container,
    ContainerObject,
    DoorObject,
    WalkObject,
    PuzzleMozaicTile,
    PuzzleMozaic,
    PuzzleGroup,
    PuzzleGroups,
    PuzzleLock,
    PuzzleLockElement,
    PuzzleController,
    PuzzleBAC,
    PuzzleCollectorElement,
    PuzzleCollector,
    PuzzleCircles,
    PuzzlePhysicMaze,
    PuzzleSequence,
    PuzzleShift,
    PuzzleShiftGroup,
    LockPanelButton,
    LockPanel,
    Hidden,
    UI,
    AnimationObject,
    LockCode,
    JournalText,
    JournalPic,
    JournalPage,
    Journal,
    PhysicalCollect,
    PhysicalCollectSlot,
    Roster,
    RosterPosition,
    EditBox,
    CheckBox,
    Player,
    PopupMessage,
    TimerObject,
    PhysicalWorld,
    PhysicalCloth,
    PhysicalClothTile,
    RGBQUAD,
    TexMapping,
    ImageManager,
    Clickable,
    Blitable,
    Movable,
    Placable,
    DynamicObject,
    CompositeObject,
    StaticObject,
    StaticText,
    Button,
    Indicator,
    Scrollbar,
    FontManager,
    Font,
    Letter,
    Word,
    Text,
    TextBlock,
    DialogPerson,
    DialogElement,
    Dialog,
    DialogManager,
    SoundSchedule,
    Sound,
    SoundManager,
    EZone,
    EModifier,
    EEmitter,
    ERenderer,
    EModelParamTimeLine,
    EModelParam,
    EModel,
    EEmitterTimeLine,
    EParticleTimeLine,
    EParticleLayerDef,
    EParticleDef,
    EParticleParams,
    EParticleLayer,
    EParticle,
    Cursor,
    ParticleManager,
    Task,
    TaskManager,
    LogicManager,
    LogicVarBucket,
    LogicVar,
    CMSpline,
    CMSplinePoint,
    SplineManager,
    Serializable>;

} // namespace vantor
