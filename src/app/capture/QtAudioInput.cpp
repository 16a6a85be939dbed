#include "app/capture/QtAudioInput.h"

#include "app/capture/SoundSystemExit.h"

#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cstdlib>

namespace ventrolla {

namespace {

std::optional<SampleKind> KindOf(QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8: return SampleKind::UInt8;
    case QAudioFormat::Int16: return SampleKind::Int16;
    case QAudioFormat::Int32: return SampleKind::Int32;
    case QAudioFormat::Float: return SampleKind::Float;
    default: return std::nullopt;
    }
}

}  // namespace

std::vector<InputDeviceInfo> InputDevices()
{
    NoteSoundSystemUsed();
    std::vector<InputDeviceInfo> list;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        list.push_back({d.id().toStdString(), d.description().toStdString(), d.isDefault()});
    std::stable_partition(list.begin(), list.end(), [](const InputDeviceInfo& d) { return d.isDefault; });
    return list;
}

std::optional<QAudioDevice> FindInputDevice(const std::string& name)
{
    NoteSoundSystemUsed();
    if (name.empty()) {
        const QAudioDevice d = QMediaDevices::defaultAudioInput();
        if (d.isNull())
            return std::nullopt;
        return d;
    }
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    const QString wanted = QString::fromStdString(name);
    for (const QAudioDevice& d : inputs)
        if (QString::fromUtf8(d.id()) == wanted || d.description() == wanted)
            return d;
    for (const QAudioDevice& d : inputs)
        if (QString::fromUtf8(d.id()).compare(wanted, Qt::CaseInsensitive) == 0 ||
            d.description().compare(wanted, Qt::CaseInsensitive) == 0)
            return d;
    return std::nullopt;
}

QAudioFormat ChooseInputFormat(const QAudioDevice& device, int channels)
{
    QAudioFormat wanted;
    wanted.setSampleRate(44100);
    wanted.setChannelCount(channels);
    wanted.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(wanted))
        return wanted;

    QAudioFormat nearest = wanted;
    nearest.setSampleRate(std::clamp(44100, device.minimumSampleRate(), std::max(device.minimumSampleRate(),
                                                                                 device.maximumSampleRate())));
    nearest.setChannelCount(std::clamp(channels, device.minimumChannelCount(),
                                       std::max(device.minimumChannelCount(), device.maximumChannelCount())));
    const QList<QAudioFormat::SampleFormat> offered = device.supportedSampleFormats();
    for (const auto f : {QAudioFormat::Int16, QAudioFormat::Float, QAudioFormat::Int32, QAudioFormat::UInt8}) {
        if (offered.contains(f)) {
            nearest.setSampleFormat(f);
            break;
        }
    }
    if (device.isFormatSupported(nearest))
        return nearest;
    return device.preferredFormat();
}

QtAudioInput::QtAudioInput(const QAudioDevice& device, int channels, QObject* parent)
    : QObject(parent), device_(device)
{
    NoteSoundSystemUsed();
    qtFormat_ = ChooseInputFormat(device, std::max(1, channels));
    format_.rate = qtFormat_.sampleRate();
    format_.channels = qtFormat_.channelCount();
    format_.sample = KindOf(qtFormat_.sampleFormat()).value_or(SampleKind::Int16);
}

QtAudioInput::~QtAudioInput()
{
    Stop();
}

bool QtAudioInput::Start(DataFn onData, LostFn onLost, std::string& error)
{
    Stop();
    if (!KindOf(qtFormat_.sampleFormat()) || qtFormat_.sampleRate() <= 0 || qtFormat_.channelCount() <= 0) {
        error = device_.description().toStdString();
        return false;
    }
    onData_ = std::move(onData);
    onLost_ = std::move(onLost);
    lost_ = false;
    source_ = std::make_unique<QAudioSource>(device_, qtFormat_);
    // Small buffers: a pulse reaches the detector within a few tens of milliseconds.
    source_->setBufferSize(qtFormat_.bytesForDuration(kInputBufferMs * 1000));
    connect(source_.get(), &QAudioSource::stateChanged, this, [this] { StateChanged(); });
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
        error = device_.description().toStdString();
        source_.reset();
        io_ = nullptr;
        return false;
    }
    connect(io_, &QIODevice::readyRead, this, [this] { ReadAvailable(); });
    return true;
}

void QtAudioInput::Stop()
{
    if (!source_)
        return;
    if (io_ && source_->state() != QAudio::StoppedState)
        ReadAvailable();  // what the device delivered up to now
    QObject::disconnect(source_.get(), nullptr, this, nullptr);
    if (io_)
        QObject::disconnect(io_, nullptr, this, nullptr);
    source_->stop();
    io_ = nullptr;
    source_.reset();
}

void QtAudioInput::ReadAvailable()
{
    if (!io_ || !io_->isOpen())
        return;
    const QByteArray bytes = io_->readAll();
    if (!bytes.isEmpty() && onData_)
        onData_(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void QtAudioInput::StateChanged()
{
    if (!source_ || lost_)
        return;
    const QAudio::Error e = source_->error();
    if (source_->state() == QAudio::StoppedState && e != QAudio::NoError) {
        lost_ = true;
        // Told after this signal returns: the capture stops and deletes the source.
        QMetaObject::invokeMethod(this, [this] { if (onLost_) onLost_(); }, Qt::QueuedConnection);
    }
}

}  // namespace ventrolla
