#include "UtteranceAtoms.h"

#include "SignalFormat.h"
#include "SovoInput.h"
#include "SovoProc.h"

TArrayAtoms ReadUtteranceAtoms(const std::string& wavFile)
{
    TTeskProcessor processor;
    TSovoFileInput input(kInputBlockSize, kChannels, kSampleRate, kBytesPerSample);
    input.OnData = [&processor](const int16_t* samples, int32_t count) { processor.AddSamples(samples, count); };
    input.SetName(wavFile);
    input.Start();
    return processor.Atoms.Copy();
}

std::vector<int16_t> AtomSamples(const TAtomSpan& atoms)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < atoms.size(); ++i)
        samples.insert(samples.end(), atoms[i].Samples, atoms[i].Samples + atoms[i].SampleCount);
    return samples;
}
