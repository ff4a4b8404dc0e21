// Placeholder for a subsystem folder that holds no code yet.
